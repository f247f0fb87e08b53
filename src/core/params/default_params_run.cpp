/*
 * Runs the default-parameter import and verify through one shared loop, runDefaults, which differs
 * only by its RunTexts table and by the exchange it calls. The loop clears every status, sets the
 * preview, fails every row when defaultsFileRefusal objects to the file, and reads the text up to
 * the run's maxText. Each row is then checked for a record and an unshared MAC, exchanged with its
 * device, and judged by comparing the answer with the file through CompareDefaults. The public
 * overloads take either an injected exchange or one bound to the NetLib UDP calls, and a summary
 * message follows once if any device failed.
 */
#include "core/params/default_params_run.h"

#include "core/translatable.h"

#include <variant>

#include "core/file_checks.h"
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
    // Limit handed to readDefaultsFile: import uses the one-datagram limit, verify the memory
    // limit of kMaxVerifyText.
    std::size_t maxText;
    // A text longer than maxText cannot travel: every device counts as not answering, as
    // when the exchange itself refuses the datagram. Otherwise such a file is refused.
    bool tooLargeIsNoAnswer;
    DefaultsUse use;
};

// Import shows the error-code text for a silent device, and since tooLargeIsNoAnswer is true, an
// oversized file ends the same way.
constexpr RunTexts kImportTexts{TANDREL_TEXT("tandrel", "默认参数导入"),
                                TANDREL_TEXT("tandrel", "失败(错误代码：-8)"),
                                kStatusSuccess,
                                kStatusFailed,
                                TANDREL_TEXT("tandrel", "有设备设置失败!"),
                                kMaxImportText,
                                true,
                                DefaultsUse::Import};
// Verify has no distinct no-answer text, and an oversized file is refused with the reader's own
// row text instead of being treated as silence.
constexpr RunTexts kVerifyTexts{TANDREL_TEXT("tandrel", "校验默认参数"),
                                kStatusFailed,
                                kStatusConsistent,
                                kStatusMismatch,
                                TANDREL_TEXT("tandrel", "有设备不一致!"),
                                kMaxVerifyText,
                                false,
                                DefaultsUse::Verify};
// Shown when a row yields no device record; such a row is counted as failed without any exchange.
constexpr const char* kNoRecordText = TANDREL_TEXT("tandrel", "失败:程序错误!");

// Accepts a text when each lead byte announces 1 to 4 bytes and every following byte has the
// 10xxxxxx form; for example C3 A9 passes as one two-byte character, while a lone C3 at the end
// fails.
bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Lead 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx gives 4; a
        // continuation byte or anything from F8 up gives 0.
        const std::size_t length = lead < 0x80           ? 1
                                   : (lead >> 5) == 0x6  ? 2
                                   : (lead >> 4) == 0xE  ? 3
                                   : (lead >> 3) == 0x1E ? 4
                                                         : 0;
        // A zero length rejects the text, and so does a sequence cut off by the end of the text.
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

// One device's answer for the file's text, through the adapter that reaches the device.
using DeviceExchange = std::function<std::optional<std::string>(
    const std::string& adapter, const std::string& fileText, const std::string& mac)>;

DefaultsRunResult runDefaults(SelectedRows& liveRows, const std::string& path, Prompter& prompter,
                              const RunTexts& texts, DeviceExchange exchange,
                              std::stop_token stop) {
    // Rows and their records are taken once here, so a later change of the live selection does not
    // affect this run.
    RunRows rows(liveRows);
    DefaultsRunResult result;
    result.rows = rows.rowCount();
    // Statuses are cleared first so no outcome from an earlier run stays visible while this one
    // works.
    for (int row = 0; row < result.rows; ++row) rows.setStatus(row, {});
    for (int row = 0; row < result.rows; ++row) rows.setPreview(row, texts.preview);
    // A file that is no JSON (or cannot be read) reaches no device.
    if (const auto refusal = defaultsFileRefusal(path, texts.use)) {
        for (int row = 0; row < result.rows; ++row)
            rows.setStatus(row, RowStatus::failed(*refusal));
        result.failed = result.rows;
        return result;
    }

    const auto file = readDefaultsFile(path, texts.maxText);
    std::string fileText;
    if (const auto* error = std::get_if<DefaultsFileError>(&file)) {
        // Only import takes this path. The exchange becomes one that never answers and fileText
        // stays empty, so every row with a record and an unshared MAC ends with the no-answer
        // text.
        if (error->tooLarge && texts.tooLargeIsNoAnswer) {
            exchange = [](const std::string&, const std::string&, const std::string&) {
                return std::nullopt;
            };
        } else {
            // Open, size and read failures, and an oversized file under verify, fail every row
            // with the reader's text before any device is reached.
            for (int row = 0; row < result.rows; ++row)
                rows.setStatus(row, RowStatus::failed(error->rowText));
            result.failed = result.rows;
            return result;
        }
    } else {
        fileText = std::get<std::string>(file);
    }

    bool anyDeviceFailed = false;
    // The stop is checked before each row; rows not reached keep their preview and empty status
    // and are not counted as failed.
    for (int row = 0; row < result.rows && !stop.stop_requested(); ++row) {
        const std::optional<FoundDevice> device = rows.device(row);
        if (!device) {
            rows.setStatus(row, RowStatus::failed(kNoRecordText));
            ++result.failed;
            continue;
        }
        // The exchange addresses the device by its MAC text, so a MAC shared with another device
        // fails the row without sending.
        if (device->sharedMac) {
            rows.setStatus(row, RowStatus::failed(kStatusSharedMac));
            ++result.failed;
            continue;
        }
        // The adapter is chosen from the device's record and the local address.
        const std::optional<std::string> answer =
            exchange(adapterAddressOf(*device, localAddress()), fileText,
                     device->info.rawText(DeviceInfo::kMac));
        std::string compareMessage;
        if (!answer) {
            rows.setStatus(row, RowStatus::failed(texts.noAnswer));
        } else if (CompareDefaults(fileText, *answer, compareMessage)) {
            rows.setStatus(row, RowStatus::succeeded(texts.match));
            continue;
        } else {
            // The detail names members and values of the file and the device, shown as they are.
            rows.setStatus(row, RowStatus::failed(
                                    UiText(kJoinPattern, {TextArg::text(texts.mismatch),
                                                          TextArg(displayable(compareMessage))})));
        }
        // Reached by both a missing answer and a mismatch.
        anyDeviceFailed = true;
        ++result.failed;
    }
    // One message per run, also after a stop if a failure came before it.
    if (anyDeviceFailed) prompter.message(texts.summary);
    return result;
}

}  // namespace

// The reference capture is valid because runDefaults finishes before this call returns.
DefaultsRunResult importDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 const JsonSetExchange& exchange, std::stop_token stop) {
    return runDefaults(
        rows, path, prompter, kImportTexts,
        [&](const std::string& adapter, const std::string& fileText, const std::string& mac) {
            return exchange(adapter, fileText, mac);
        },
        std::move(stop));
}

// Production import: the file's text goes out through NetLib_UdpSetJson.
DefaultsRunResult importDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 std::stop_token stop) {
    const JsonSetExchange exchange = [](std::string_view adapter, std::string_view json,
                                        std::string_view mac) {
        return NetLib_UdpSetJson(adapter, json, mac);
    };
    return importDefaults(rows, path, prompter, exchange, std::move(stop));
}

DefaultsRunResult verifyDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 const JsonGetExchange& exchange, std::stop_token stop) {
    return runDefaults(
        rows, path, prompter, kVerifyTexts,
        [&](const std::string& adapter, const std::string&, const std::string& mac) {
            return exchange(adapter, mac);
        },
        std::move(stop));
}

// Production verify: the device's text is fetched through NetLib_UdpGetJson.
DefaultsRunResult verifyDefaults(SelectedRows& rows, const std::string& path, Prompter& prompter,
                                 std::stop_token stop) {
    const JsonGetExchange exchange = [](std::string_view adapter, std::string_view mac) {
        return NetLib_UdpGetJson(adapter, mac);
    };
    return verifyDefaults(rows, path, prompter, exchange, std::move(stop));
}

}  // namespace tandrel
