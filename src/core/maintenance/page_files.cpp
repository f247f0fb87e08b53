/*
 * Checks and reads the files the maintenance page sends. The page's path limit is counted in GBK
 * bytes, a file's start is read into a buffer of bounded size, and the MD5 is computed in chunks
 * and turned into hex text. The reads go through openRegularFile.
 */
#include "core/maintenance/page_files.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

#include "core/maintenance/maintenance_texts.h"
#include "protocol/regular_file.h"
#include "protocol/text_codec.h"

namespace tandrel {

std::optional<UiText> pagePathRefusal(const std::string& path) {
    // The length is measured after conversion to GBK: a path of 259 GBK bytes fits and one of 260
    // is refused.
    if (utf8ToGbk(path).size() <= kMaxPagePathBytes) return std::nullopt;
    return UiText(maintenance_text::kPathTooLong);
}

bool pageFileExists(const std::string& path) {
    return isRegularFile(path);
}

// An empty file gives an empty vector, not nullopt. A read error gives nullopt even when some
// bytes were read.
std::optional<std::vector<std::uint8_t>> readFileStart(const std::string& path, std::size_t limit) {
    const FilePtr file = openRegularFile(path);
    if (!file) return std::nullopt;
    std::vector<std::uint8_t> bytes(limit);
    const std::size_t read = std::fread(bytes.data(), 1, limit, file.get());
    if (std::ferror(file.get())) return std::nullopt;
    bytes.resize(read);
    return bytes;
}

std::optional<std::string> md5OfFile(const std::string& path) {
    const FilePtr file = openRegularFile(path);
    if (!file) return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1) return std::nullopt;
    // The file is hashed in 64 KiB chunks, and the first short read ends the loop. ferror then
    // tells a read error apart from the end of the file.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (count > 0 && EVP_DigestUpdate(context.get(), buffer.data(), count) != 1)
            return std::nullopt;
        if (count < buffer.size()) break;
    }
    if (std::ferror(file.get())) return std::nullopt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return std::nullopt;
    std::string hex;
    // Each digest byte becomes two upper-case hex digits, so MD5's 16 bytes give 32 characters.
    for (unsigned int i = 0; i < length; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", digest[i]);
        hex += pair;
    }
    return hex;
}

}  // namespace tandrel
