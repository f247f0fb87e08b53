/*
 * Converts text between GBK and UTF-8 with iconv, using one converter per direction and per thread
 * so that no conversion state is shared between threads. Bytes that cannot be converted become '?'
 * and conversion carries on with the next byte.
 */
#include "protocol/text_codec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace tandrel {
namespace {

class Converter {
  public:
    // iconv_open returns (iconv_t)-1 on failure; convert then passes the input back unchanged.
    Converter(const char* to, const char* from) : m_cd(::iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != reinterpret_cast<iconv_t>(-1)) ::iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string convert(std::string_view in) {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) return std::string(in);
        std::string out;
        // Allows four output bytes per input byte plus slack. If the buffer still fills, E2BIG
        // makes the loop append what was written and go round again.
        std::vector<char> buffer(in.size() * 4 + 16);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = buffer.data();
            size_t dstLeft = buffer.size();
            const size_t rc = ::iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer.data(), dst);
            // E2BIG only means the buffer is full. Any other error skips one input byte, emits '?'
            // and resets the shift state.
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                out.push_back('?');  // skip one undecodable byte and go on
                ++src;
                --srcLeft;
                ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

  private:
    iconv_t m_cd;
};

}  // namespace

std::string gbkToUtf8(std::string_view gbk) {
    // Each thread opens its own converter on its first call and keeps it for later calls.
    thread_local Converter converter("UTF-8", "GBK");
    return converter.convert(gbk);
}

std::string utf8ToGbk(std::string_view utf8) {
    thread_local Converter converter("GBK", "UTF-8");
    return converter.convert(utf8);
}

}  // namespace tandrel
