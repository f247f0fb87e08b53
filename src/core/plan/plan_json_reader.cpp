#include <json/reader.h>

#include <algorithm>
#include <memory>

#include "core/plan/plan_columns.h"
#include "core/plan/plan_input.h"
#include "core/plan/plan_reader.h"
#include "core/plan/plan_texts.h"
#include "core/plan/text_lines.h"

// The JSON form of a plan: [{"mac": "...", "ip": "...", "镜像": "启用"}, ...]. Values are
// texts; a number is taken as its decimal text (a parameter's value index), true/false as
// yes/no for "dhcp", null or "" as no change.
namespace tandrel {
namespace {

// Plans are flat: an array of objects of plain values.
constexpr int kMaxJsonNesting = 16;

struct ParsedJson {
    Json::Value root;
    std::optional<PlanProblem> problem;
};

// jsoncpp reports "* Line N, Column M\n  <what>": the line goes beside the text, the rest
// into it.
PlanProblem syntaxProblem(const std::string& errors) {
    int line = 0;
    const auto at = errors.find("Line ");
    if (at != std::string::npos) line = std::atoi(errors.c_str() + at + 5);
    const auto eol = errors.find('\n');
    std::string detail = eol == std::string::npos ? errors : errors.substr(eol + 1);
    detail.erase(0, detail.find_first_not_of(" \t"));
    detail.erase(std::min(detail.size(), detail.find('\n')));
    return {std::max(line, 0), UiText(plan_text::kJsonSyntax, {detail})};
}

ParsedJson parseJson(std::string_view text) {
    Json::CharReaderBuilder builder;
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["stackLimit"] = kMaxJsonNesting;
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    ParsedJson parsed;
    std::string errors;
    try {
        if (!reader->parse(text.data(), text.data() + text.size(), &parsed.root, &errors)) {
            parsed.problem = syntaxProblem(errors);
        }
    } catch (const std::exception& error) {
        // The reader throws when the nesting limit is exceeded.
        parsed.problem = PlanProblem{0, UiText(plan_text::kJsonSyntax, {error.what()})};
    }
    return parsed;
}

// The text a member's value stands for; nullopt (and a problem) for arrays, objects,
// fractions and a true/false outside "dhcp"; an empty text for null.
std::optional<std::string> valueText(const Json::Value& value, const PlanColumn& column) {
    if (value.isNull()) return std::string();
    if (value.isString()) return value.asString();
    if (value.isBool() && column.field == PlanField::Dhcp) return value.asBool() ? "yes" : "no";
    if (value.isIntegral() && !value.isBool()) {
        return value.isUInt64() ? std::to_string(value.asUInt64())
                                : std::to_string(value.asInt64());
    }
    return std::nullopt;
}

class JsonPlanReader {
  public:
    JsonPlanReader(std::string_view text, PlanRead& result) : m_lines(text), m_result(result) {}

    void addObject(const Json::Value& object) {
        const int line = lineOf(object);
        if (!object.isObject()) {
            problem(line, plan_text::kJsonNotObject);
            return;
        }
        PlanRow row;
        row.line = line;
        std::vector<PlanColumn> columns;
        m_keyRefused = false;
        for (auto member = object.begin(); member != object.end(); ++member) {
            addMember(member.name(), *member, row, columns);
        }
        checkKey(row, columns);
        m_result.plan.rows.push_back(std::move(row));
    }

  private:
    int lineOf(const Json::Value& value) const {
        return m_lines.lineAt(
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, value.getOffsetStart())));
    }
    void problem(int line, UiText text) { m_result.problems.push_back({line, std::move(text)}); }

    void addMember(const std::string& name, const Json::Value& value, PlanRow& row,
                   std::vector<PlanColumn>& columns) {
        const int line = lineOf(value);
        const auto column = planColumnNamed(name);
        if (!column) {
            problem(line, UiText(plan_text::kUnknownColumn, {name, planColumnChoices()}));
            return;
        }
        if (std::find(columns.begin(), columns.end(), *column) != columns.end()) {
            problem(line, UiText(plan_text::kDuplicateColumn, {name}));
            return;
        }
        columns.push_back(*column);
        addPlanColumn(planColumnKey(*column));
        const auto text = valueText(value, *column);
        if (!text) {
            problem(line, UiText(plan_text::kJsonBadValue, {name}));
            m_keyRefused = m_keyRefused || isKeyColumn(*column);
        } else if (!blankValue(*text)) {
            if (auto refusal = setPlanValue(row, *column, *text)) problem(line, *refusal);
        }
    }

    void addPlanColumn(std::string key) {
        std::vector<std::string>& known = m_result.plan.columns;
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            known.push_back(std::move(key));
        }
    }

    // Every object names its device by the same key column, and by one only.
    void checkKey(const PlanRow& row, const std::vector<PlanColumn>& columns) {
        const auto has = [&](PlanField field) {
            return std::find(columns.begin(), columns.end(), PlanColumn{field, -1}) !=
                   columns.end();
        };
        const bool byMac = has(PlanField::Mac);
        const bool bySerial = has(PlanField::Serial);
        if (!byMac && !bySerial) return problem(row.line, plan_text::kNoKeyColumn);
        const PlanKeyKind kind = byMac ? PlanKeyKind::Mac : PlanKeyKind::Serial;
        if (!m_keyKind) m_keyKind = kind;
        m_result.plan.keyKind = *m_keyKind;
        if ((byMac && bySerial) || kind != *m_keyKind) {
            return problem(row.line, plan_text::kBothKeyColumns);
        }
        if (row.key.empty() && !m_keyRefused) {
            problem(row.line, UiText(plan_text::kEmptyKey, {std::string(keyColumnName(kind))}));
        }
    }

    LineIndex m_lines;
    PlanRead& m_result;
    std::optional<PlanKeyKind> m_keyKind;
    bool m_keyRefused = false;  // the object's key has a value of the wrong type
};

}  // namespace

PlanRead readPlanJson(std::string_view input) {
    const std::string_view text = withoutBom(input);
    PlanRead result;
    if (auto problem = utf8Problem(text)) {
        result.problems.push_back(std::move(*problem));
        return result;
    }
    ParsedJson parsed = parseJson(text);
    if (parsed.problem) {
        result.problems.push_back(std::move(*parsed.problem));
        return result;
    }
    if (!parsed.root.isArray()) {
        result.problems.push_back({1, plan_text::kJsonNotArray});
        return result;
    }
    JsonPlanReader reader(text, result);
    for (const Json::Value& object : parsed.root) reader.addObject(object);
    if (result.plan.rows.empty() && result.problems.empty()) {
        result.problems.push_back({1, plan_text::kNoRows});
    }
    // Members are visited by name, not in file order.
    std::stable_sort(result.problems.begin(), result.problems.end(),
                     [](const PlanProblem& a, const PlanProblem& b) { return a.line < b.line; });
    return result;
}

}  // namespace tandrel
