#include "core/plan/plan_reader.h"

#include <algorithm>
#include <cctype>

#include "core/composed_texts.h"
#include "core/maintenance/page_files.h"
#include "core/plan/csv_records.h"
#include "core/plan/plan_columns.h"
#include "core/plan/plan_input.h"
#include "core/plan/plan_texts.h"

namespace tandrel {
namespace {

// The columns of a CSV header; problems for unknown and repeated names and for the key
// columns (exactly one of mac and serial).
std::vector<PlanColumn> headerColumns(const CsvRecord& header, PlanKeyKind& keyKind,
                                      std::vector<PlanProblem>& problems) {
    std::vector<PlanColumn> columns;
    for (const std::string& name : header.fields) {
        const auto column = planColumnNamed(name);
        if (!column) {
            problems.push_back(
                {header.line, UiText(plan_text::kUnknownColumn, {name, planColumnChoices()})});
        } else if (std::find(columns.begin(), columns.end(), *column) != columns.end()) {
            // A repeated column is reported and skipped, so its values are never read twice into
            // one field.
            problems.push_back({header.line, UiText(plan_text::kDuplicateColumn, {name})});
        } else {
            columns.push_back(*column);
        }
    }
    const auto hasKey = [&](PlanField field) {
        return std::find(columns.begin(), columns.end(), PlanColumn{field, -1}) != columns.end();
    };
    const bool byMac = hasKey(PlanField::Mac);
    const bool bySerial = hasKey(PlanField::Serial);
    // Having both key columns or neither is a problem. keyKind is still set, to Serial when serial
    // is present and Mac otherwise, and the caller stops on any header problem.
    if (byMac && bySerial) problems.push_back({header.line, plan_text::kBothKeyColumns});
    if (!byMac && !bySerial) problems.push_back({header.line, plan_text::kNoKeyColumn});
    keyKind = bySerial ? PlanKeyKind::Serial : PlanKeyKind::Mac;
    return columns;
}

// One record under the header's columns; problems for a field count other than the
// header's, an empty key, or a value its column cannot hold.
void addCsvRow(const CsvRecord& record, const std::vector<PlanColumn>& columns, SitePlan& plan,
               std::vector<PlanProblem>& problems) {
    // A record of the wrong width is not added at all, since its fields cannot be paired with the
    // columns.
    if (record.fields.size() != columns.size()) {
        problems.push_back(
            {record.line, UiText(plan_text::kFieldCount, {std::to_string(record.fields.size()),
                                                          std::to_string(columns.size())})});
        return;
    }
    PlanRow row;
    row.line = record.line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Blank cells leave the field unset, so a blank key also ends in the empty-key problem
        // below.
        if (blankValue(record.fields[i])) continue;
        if (auto problem = setPlanValue(row, columns[i], record.fields[i])) {
            problems.push_back({record.line, std::move(*problem)});
        }
    }
    if (row.key.empty()) {
        problems.push_back({record.line, UiText(plan_text::kEmptyKey,
                                                {std::string(keyColumnName(plan.keyKind))})});
    }
    // A row with value problems is still added, so the later checks still see its line.
    plan.rows.push_back(std::move(row));
}

}  // namespace

PlanRead readPlanCsv(std::string_view input) {
    const std::string_view text = withoutBom(input);
    PlanRead result;
    if (auto problem = utf8Problem(text)) {
        result.problems.push_back(std::move(*problem));
        return result;
    }
    CsvRecords csv = readCsvRecords(text);
    if (csv.error) {
        result.problems.push_back(std::move(*csv.error));
        return result;
    }
    if (csv.records.empty()) {
        result.problems.push_back({1, plan_text::kNoHeader});
        return result;
    }
    const std::vector<PlanColumn> columns =
        headerColumns(csv.records.front(), result.plan.keyKind, result.problems);
    // Problems at this point come only from the header. Rows read under those columns would be
    // wrong, so reading stops here.
    if (!result.problems.empty()) return result;
    for (const PlanColumn& column : columns) result.plan.columns.push_back(planColumnKey(column));
    for (std::size_t i = 1; i < csv.records.size(); ++i) {
        addCsvRow(csv.records[i], columns, result.plan, result.problems);
    }
    // A header with no records under it is reported at the header's own line.
    if (csv.records.size() == 1) {
        result.problems.push_back({csv.records.front().line, plan_text::kNoRows});
    }
    return result;
}

PlanRead readPlanText(std::string_view text, PlanFormat format) {
    return format == PlanFormat::Json ? readPlanJson(text) : readPlanCsv(text);
}

PlanFormat planFormatFor(const std::string& path, std::string_view text) {
    // The extension is everything from the last dot, lowered, so "PLAN.JSON" is read as JSON.
    const auto dot = path.find_last_of('.');
    std::string extension = dot == std::string::npos ? std::string() : path.substr(dot);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".json") return PlanFormat::Json;
    if (extension == ".csv") return PlanFormat::Csv;
    const std::string_view body = withoutBom(text);
    // A text whose first non-blank character is '[' is JSON; an empty text or anything else is
    // CSV.
    const auto first = body.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && body[first] == '[' ? PlanFormat::Json
                                                                 : PlanFormat::Csv;
}

PlanRead readPlanFile(const std::string& path) {
    PlanRead result;
    // One byte past the limit is read, so a longer file shows up as too large without being read
    // in full.
    const auto bytes = readFileStart(path, kMaxPlanFileBytes + 1);
    if (!bytes) {
        result.problems.push_back({0, UiText(composed::kCannotOpenFile, {path})});
        return result;
    }
    if (bytes->size() > kMaxPlanFileBytes) {
        result.problems.push_back(
            {0, UiText(plan_text::kFileTooLarge, {std::to_string(kMaxPlanFileBytes)})});
        return result;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return readPlanText(text, planFormatFor(path, text));
}

UiText planLineLabel(const PlanProblem& problem) {
    if (problem.line <= 0) return {};
    return UiText(plan_text::kLineLabel, {std::to_string(problem.line)});
}

}  // namespace tandrel
