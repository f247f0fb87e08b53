#include "core/params/default_params_run.h"

#include <variant>

#include "core/params/default_params_compare.h"
#include "core/params/default_params_file.h"
#include "core/run_rows.h"
#include "core/status_texts.h"
#include "protocol/netlib_udp.h"
#include "protocol/text_codec.h"

namespace tandrel {

namespace {

// The texts of one kind of run; everything else is shared by import and verify.
struct RunTexts {
    const char* preview;
    const char* noAnswer;
    const char* match;
    const char* mismatch;
    const char* summary;
    std::size_t maxText;
    // A text longer than maxText cannot travel: every device counts as not answering, as
    // when the exchange itself refuses the datagram. Otherwise such a file is refused.
    bool tooLargeIsNoAnswer;
};

constexpr RunTexts kImportTexts{"默认参数导入",
                                "失败(错误代码：-8)",
                                kStatusSuccess,
                                kStatusFailed,
                                "有设备设置失败!",
                                kMaxImportText,
                                true};
constexpr RunTexts kVerifyTexts{
    "校验默认参数", kStatusFailed, kStatusConsistent, kStatusMismatch, "有设备不一致!",
    kMaxVerifyText, false};
constexpr const char* kNoRecordText = "失败:程序错误!";

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// The comparison message quotes member names and strings from the file or the device. Shown
// as they are when they are UTF-8; otherwise they are taken as GBK, the devices' own encoding.
std::string displayable(const std::string& text) {
    return isValidUtf8(text) ? text : gbkToUtf8(text);
}

// One device's answer for the file's text, by the device's MAC text.
using DeviceExchange =
    std::function<std::optional<std::string>(const std::string& fileText, const std::string& mac)>;

DefaultsRunResult runDefaults(SelectedRows& liveRows, const std::string& path, Prompter& prompter,
                              const RunTexts& texts, DeviceExchange exchange,
                              std::stop_token stop) {
    RunRows rows(liveRows);
    DefaultsRunResult result;
    result.rows = rows.rowCount();
    for (int row = 0; row < result.rows; ++row) rows.setCellText(row, kColumnStatus, {});
    for (int row = 0; row < result.rows; ++row)
        rows.setCellText(row, kColumnPreview, texts.preview);

    const auto file = readDefaultsFile(path, texts.maxText);
    std::string fileText;
    if (const auto* error = std::get_if<DefaultsFileError>(&file)) {
        if (error->tooLarge && texts.tooLargeIsNoAnswer) {
            exchange = [](const std::string&, const std::string&) { return std::nullopt; };
        } else {
            for (int row = 0; row < result.rows; ++row)
                rows.setCellText(row, kColumnStatus, error->rowText);
            result.failed = result.rows;
            return result;
        }
    } else {
        fileText = std::get<std::string>(file);
    }

    bool anyDeviceFailed = false;
    for (int row = 0; row < result.rows && !stop.stop_requested(); ++row) {
        DeviceInfo device;
        if (!rows.findSelectedDevice(row, device)) {
            rows.setCellText(row, kColumnStatus, kNoRecordText);
            ++result.failed;
            continue;
        }
        const std::optional<std::string> answer =
            exchange(fileText, device.rawText(DeviceInfo::kMac));
        std::string compareMessage;
        if (!answer) {
            rows.setCellText(row, kColumnStatus, texts.noAnswer);
        } else if (CompareDefaults(fileText, *answer, compareMessage)) {
            rows.setCellText(row, kColumnStatus, texts.match);
            continue;
        } else {
            rows.setCellText(row, kColumnStatus, texts.mismatch + displayable(compareMessage));
        }
        anyDeviceFailed = true;
        ++result.failed;
    }
    if (anyDeviceFailed) prompter.message(texts.summary);
    return result;
}

}  // namespace

DefaultsRunResult importDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 const JsonSetExchange& exchange, std::stop_token stop) {
    return runDefaults(
        rows, path, prompter, kImportTexts,
        [&](const std::string& fileText, const std::string& mac) {
            return exchange(fileText, mac);
        },
        std::move(stop));
}

DefaultsRunResult importDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 std::stop_token stop) {
    return importDefaults(rows, path, prompter, NetLib_UdpSetJson, std::move(stop));
}

DefaultsRunResult verifyDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 const JsonGetExchange& exchange, std::stop_token stop) {
    return runDefaults(
        rows, path, prompter, kVerifyTexts,
        [&](const std::string&, const std::string& mac) { return exchange(mac); }, std::move(stop));
}

DefaultsRunResult verifyDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 std::stop_token stop) {
    return verifyDefaults(rows, path, prompter, NetLib_UdpGetJson, std::move(stop));
}

}  // namespace tandrel
