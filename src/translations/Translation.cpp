#include "translations/Translation.h"

#include <QCoreApplication>
#include <QTranslator>
#include <memory>

namespace {

std::unique_ptr<QTranslator>& englishTexts() {
    static std::unique_ptr<QTranslator> translator;
    return translator;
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
    if (const auto& translator = englishTexts()) {
        const QString translated = translator->translate(context, source.c_str());
        if (!translated.isEmpty()) return translated;
    }
    return QString::fromStdString(source);
}

std::string Translation::utf8(const char* context, const std::string& source) {
    return englishTexts() ? text(context, source).toStdString() : source;
}
