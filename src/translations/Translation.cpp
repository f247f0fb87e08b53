#include "translations/Translation.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTranslator>
#include <memory>
#include <vector>

#include "core/composed_texts.h"

namespace {

std::unique_ptr<QTranslator>& englishTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

struct Pattern {
    QString source;
    QRegularExpression match;  // the pattern with each %N as a captured part
    QList<int> order;          // the placeholder number of each captured part
};

std::vector<Pattern> compilePatterns() {
    static const QRegularExpression placeholder(QStringLiteral("%([1-9])"));
    std::vector<Pattern> patterns;
    for (const std::string_view text : tandrel::composedTextPatterns()) {
        Pattern pattern;
        pattern.source = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        QString expression = QStringLiteral("^");
        qsizetype done = 0;
        for (auto it = placeholder.globalMatch(pattern.source); it.hasNext();) {
            const auto found = it.next();
            expression +=
                QRegularExpression::escape(pattern.source.mid(done, found.capturedStart() - done)) +
                QStringLiteral("(.*?)");
            pattern.order << found.captured(1).toInt();
            done = found.capturedEnd();
        }
        expression += QRegularExpression::escape(pattern.source.mid(done)) + QStringLiteral("$");
        pattern.match.setPattern(expression);
        pattern.match.setPatternOptions(QRegularExpression::DotMatchesEverythingOption);
        patterns.push_back(std::move(pattern));
    }
    return patterns;
}

const std::vector<Pattern>& patterns() {
    static const std::vector<Pattern> compiled = compilePatterns();
    return compiled;
}

QString lookUp(const QTranslator& translator, const char* context, const QString& source) {
    return translator.translate(context, source.toUtf8().constData());
}

}  // namespace

bool Translation::use(tandrel::UiLanguage language) {
    auto& current = englishTexts();
    if (current && QCoreApplication::instance()) QCoreApplication::removeTranslator(current.get());
    current.reset();
    if (language != tandrel::UiLanguage::English) return true;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral(":/translations/tandrel_en.qm"))) return false;
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(translator.get());
    current = std::move(translator);
    return true;
}

tandrel::UiLanguage Translation::language() {
    return englishTexts() ? tandrel::UiLanguage::English : tandrel::UiLanguage::Chinese;
}

QString Translation::text(const char* context, const std::string& source) {
    const QString text = QString::fromStdString(source);
    const auto& translator = englishTexts();
    if (!translator || text.isEmpty()) return text;
    if (QString translated = lookUp(*translator, context, text); !translated.isEmpty())
        return translated;
    // A built text: translate its pattern, then put the parts back, each translated itself
    // when it is a text of its own (a parameter's name inside "设置 \"%1\"").
    for (const Pattern& pattern : patterns()) {
        const auto found = pattern.match.match(text);
        if (!found.hasMatch()) continue;
        QString translated = lookUp(*translator, context, pattern.source);
        if (translated.isEmpty()) break;
        QStringList parts(10);
        for (int i = 0; i < pattern.order.size(); ++i) {
            const QString part = found.captured(i + 1);
            const QString partTranslated = lookUp(*translator, context, part);
            parts[pattern.order[i]] = partTranslated.isEmpty() ? part : partTranslated;
        }
        QString out;
        for (qsizetype i = 0; i < translated.size(); ++i) {
            const QChar next = i + 1 < translated.size() ? translated[i + 1] : QChar();
            if (translated[i] == u'%' && next >= u'1' && next <= u'9') {
                out += parts[next.digitValue()];
                ++i;
            } else {
                out += translated[i];
            }
        }
        return out;
    }
    return text;
}

std::string Translation::utf8(const char* context, const std::string& source) {
    return englishTexts() ? text(context, source).toStdString() : source;
}
