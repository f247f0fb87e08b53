#include "core/plan/csv_records.h"

#include <csv.h>

#include <memory>

#include "core/plan/plan_texts.h"
#include "core/plan/text_lines.h"

namespace tandrel {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// What the libcsv callbacks fill in. The parser is fed one byte at a time, so `offset` is the
// byte whose parsing called back; a record starts at the first byte after the previous
// record's end that is neither blank nor a line break, because libcsv skips those.
struct Collector {
    explicit Collector(std::string_view input) : text(input), lines(input) {}

    std::string_view text;
    LineIndex lines;
    std::size_t offset = 0;
    std::size_t searchFrom = 0;
    std::vector<std::string> fields;
    std::vector<CsvRecord> records;

    int currentRecordLine() {
        std::size_t start = searchFrom;
        while (start < text.size() && isBlank(text[start])) ++start;
        return lines.lineAt(start);
    }
};

void onField(void* data, std::size_t size, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    collector.fields.emplace_back(data != nullptr ? static_cast<const char*>(data) : "", size);
}

void onRecordEnd(int /*terminator*/, void* self) {
    auto& collector = *static_cast<Collector*>(self);
    collector.records.push_back({collector.currentRecordLine(), std::move(collector.fields)});
    collector.fields.clear();
    collector.searchFrom = collector.offset + 1;
}

struct ParserFree {
    void operator()(csv_parser* parser) const { csv_free(parser); }
};

PlanProblem errorAt(int line, int code) {
    return {line, code == CSV_EPARSE ? plan_text::kCsvQuotes : plan_text::kCsvUnreadable};
}

}  // namespace

CsvRecords readCsvRecords(std::string_view text) {
    csv_parser parser{};
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        return {{}, PlanProblem{0, plan_text::kCsvUnreadable}};
    }
    const std::unique_ptr<csv_parser, ParserFree> owner(&parser);
    Collector collector(text);
    for (; collector.offset < text.size(); ++collector.offset) {
        if (csv_parse(&parser, text.data() + collector.offset, 1, onField, onRecordEnd,
                      &collector) != 1) {
            const int line = collector.lines.lineAt(collector.offset);
            return {std::move(collector.records), errorAt(line, csv_error(&parser))};
        }
    }
    const int openLine = collector.currentRecordLine();
    if (csv_fini(&parser, onField, onRecordEnd, &collector) != 0) {
        return {std::move(collector.records), errorAt(openLine, csv_error(&parser))};
    }
    return {std::move(collector.records), std::nullopt};
}

}  // namespace tandrel
