#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// Helpers shared by the fuzz targets.
namespace tandrel::fuzz {

// Reads a fuzz input front to back; past its end every read gives zeros or empty pieces.
class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    std::string_view rest() {
        const std::string_view piece(reinterpret_cast<const char*>(m_data) + m_offset,
                                     m_size - m_offset);
        m_offset = m_size;
        return piece;
    }
    // The bytes up to the next `separator` (which is skipped), or the rest.
    std::string_view until(char separator) {
        const std::string_view left(reinterpret_cast<const char*>(m_data) + m_offset,
                                    m_size - m_offset);
        const std::size_t end = left.find(separator);
        if (end == std::string_view::npos) return rest();
        m_offset += end + 1;
        return left.substr(0, end);
    }
    bool empty() const { return m_offset >= m_size; }

  private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_offset = 0;
};

// A broken promise of the code under test: stops the run so libFuzzer records the input.
inline void require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace tandrel::fuzz
