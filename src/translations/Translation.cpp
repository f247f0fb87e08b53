#include "translations/Translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

#include "core/translatable.h"

namespace {

std::unique_ptr<QTranslator>& englishTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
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
    const QString translated = lookUp(*translator, context, text);
    return translated.isEmpty() ? text : translated;
}

QString Translation::render(const tandrel::UiText& text) {
    if (text.id() == nullptr) return {};
    QString out;
    const QString pattern = Translation::text(text.id());
    const auto& args = text.args();
    // Each %N is replaced once, left to right; a part is never read again for placeholders.
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar next = i + 1 < pattern.size() ? pattern[i + 1] : QChar();
        const int index = next.digitValue() - 1;
        if (pattern[i] == u'%' && index >= 0 && index < static_cast<int>(args.size())) {
            const tandrel::TextArg& arg = args[static_cast<std::size_t>(index)];
            out += arg.translatable ? Translation::text(tandrel::kTextContext, arg.value)
                                    : QString::fromStdString(arg.value);
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

std::string Translation::renderUtf8(const tandrel::UiText& text) {
    return englishTexts() ? render(text).toStdString() : tandrel::sourceText(text);
}

QString Translation::text(const char* source) {
    return text(tandrel::kTextContext, std::string(source ? source : ""));
}

std::string Translation::utf8(const char* context, const std::string& source) {
    return englishTexts() ? text(context, source).toStdString() : source;
}
