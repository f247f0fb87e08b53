/*
 * Holds the one translator the program uses in a function-local static, which useCode replaces and
 * every lookup reads. All text overloads end in lookUp, which gives back the source whenever there
 * is no translator, the source is empty or the translator has no entry. render fills %N
 * placeholders from a UiText's parts, and the UTF-8 variants return the source unconverted while
 * no translator is loaded.
 */
#include "translations/Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>
#include <algorithm>
#include <memory>

#include "core/translatable.h"

namespace {

// The translations are built into the program under this folder as tandrel_<code>.qm.
const QString kFolder = QStringLiteral(":/translations");
const QString kPrefix = QStringLiteral("tandrel_");
const QString kSuffix = QStringLiteral(".qm");

struct Current {
    std::unique_ptr<QTranslator> translator;
    std::string code;
};

Current& current() {
    static Current chosen;
    return chosen;
}

QString lookUp(const char* context, const QString& source, const char* disambiguation = nullptr) {
    const auto& translator = current().translator;
    if (!translator || source.isEmpty()) return source;
    const QString translated =
        translator->translate(context, source.toUtf8().constData(), disambiguation);
    // QTranslator::translate returns an empty string for an unknown message, so the source is
    // kept.
    return translated.isEmpty() ? source : translated;
}

}  // namespace

bool Translation::useCode(const std::string& code) {
    Current& chosen = current();
    // Removing the translator from the application before the reset below destroys it keeps the
    // application from holding a pointer to a deleted translator.
    if (chosen.translator && QCoreApplication::instance())
        QCoreApplication::removeTranslator(chosen.translator.get());
    // The state is cleared before loading, so a failed load returns false with the sources in use
    // and code() empty.
    chosen = {};
    if (code.empty() || code == "zh" || code == "C") return true;
    auto translator = std::make_unique<QTranslator>();
    // For "en" this is ":/translations/tandrel_en.qm".
    const QString file = kFolder + u'/' + kPrefix + QString::fromStdString(code) + kSuffix;
    if (!translator->load(file)) return false;
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(translator.get());
    chosen = {std::move(translator), code};
    return true;
}

bool Translation::useEnvironment() {
    return useCode(tandrel::uiLanguageCode(codes()));
}

bool Translation::use(tandrel::UiLanguage language) {
    return useCode(language == tandrel::UiLanguage::English ? tandrel::kEnglishCode : "");
}

std::vector<std::string> Translation::codes() {
    std::vector<std::string> found;
    const QStringList files = QDir(kFolder).entryList({kPrefix + u'*' + kSuffix}, QDir::Files);
    for (const QString& file : files)
        found.push_back(
            file.mid(kPrefix.size(), file.size() - kPrefix.size() - kSuffix.size()).toStdString());
    std::sort(found.begin(), found.end());
    return found;
}

std::string Translation::code() {
    return current().code;
}

tandrel::UiLanguage Translation::language() {
    // Any other code reports Chinese, a loaded "de" as well as the sources.
    return current().code == tandrel::kEnglishCode ? tandrel::UiLanguage::English
                                                   : tandrel::UiLanguage::Chinese;
}

QString Translation::text(const char* context, const std::string& source) {
    return lookUp(context, QString::fromStdString(source));
}

QString Translation::text(const tandrel::SourceText& source) {
    return lookUp(tandrel::kTextContext, QString::fromUtf8(source.text ? source.text : ""),
                  source.disambiguation);
}

QString Translation::render(const tandrel::UiText& text) {
    if (text.id() == nullptr) return {};
    QString out;
    const QString pattern = Translation::text(text.id());
    const auto& args = text.args();
    // Each %N is replaced once, left to right; a part is never read again for placeholders.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // Only one digit after % is read, so only %1 to %9 are placeholders. With parts {"3",
        // "5"}, "%1 of %2" gives "3 of 5". "%0", "%3" and a trailing % stay as written, since a
        // null QChar's digitValue is -1, and "%10" becomes part 1 followed by "0".
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        const int index = next.digitValue() - 1;
        if (pattern[i] == u'%' && index >= 0 && index < static_cast<int>(args.size())) {
            const tandrel::TextArg& arg = args[static_cast<std::size_t>(index)];
            out += arg.translatable ? Translation::text(tandrel::kTextContext, arg.value)
                                    : QString::fromStdString(arg.value);
            // Skips the digit just consumed.
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string Translation::renderUtf8(const tandrel::UiText& text) {
    return current().translator ? render(text).toStdString() : tandrel::sourceText(text);
}

QString Translation::text(const char* source) {
    return text(tandrel::kTextContext, std::string(source ? source : ""));
}

std::string Translation::utf8(const char* context, const std::string& source) {
    return current().translator ? text(context, source).toStdString() : source;
}
