#include "core/composed_texts.h"

namespace tandrel {

const std::vector<std::string_view>& composedTextPatterns() {
    using namespace composed;
    static const std::vector<std::string_view> patterns{
        kMaskNotContiguous, kGatewayOutsideSubnet, kSerialTooLong,      kDefaultsTooLarge,
        kParamSetPreview,   kParamQueryPreview,    kIpConflictQuestion, kUnknownParameter,
        kUnknownParamValue, kCannotOpenFile};
    return patterns;
}

}  // namespace tandrel
