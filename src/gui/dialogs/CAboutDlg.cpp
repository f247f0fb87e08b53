/*
 * Builds the About box from its dialog template, fills its captions and values with translated
 * texts and build data, and wires up the Ok and record-folder buttons.
 */
#include "gui/dialogs/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "translations/Translation.h"
#include "version.h"

namespace {
namespace ids = tandrel::res::about_ids;
}  // namespace

CAboutDlg::CAboutDlg(const QString& versionText, std::function<void()> openRecordFolder,
                     QWidget* parent)
    : QDialog(parent) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kAboutDialog), this);
    // Fixes the box at the size the template gave it, so it cannot be resized.
    setFixedSize(size());
    const auto setText = [this](int id, const QString& text) {
        DialogBuilder::control<QLabel>(this, id)->setText(text);
    };
    setText(ids::kVersionCaption, Translation::text(tandrel::gui_text::kVersionCaption));
    setText(ids::kBuildDateCaption, Translation::text(tandrel::gui_text::kBuildDateCaption));
    setText(ids::kEditionCaption, Translation::text(tandrel::gui_text::kEditionCaption));
    setText(ids::kVersion, versionText);
    // simplified trims the build date and collapses each run of inner whitespace to one space.
    setText(ids::kBuildDate, QString::fromLatin1(tandrel::version::kBuildDate).simplified());
    setText(ids::kEdition, Translation::text(tandrel::gui_text::kEdition));
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &QDialog::accept);
    auto* records = DialogBuilder::control<QPushButton>(this, ids::kOpenRecordFolder);
    records->setText(Translation::text(tandrel::gui_text::kOpenRecordFolder));
    // With autoDefault off, this button does not become the default when it has focus, so Enter
    // does not open the folder.
    records->setAutoDefault(false);
    connect(records, &QPushButton::clicked, this, std::move(openRecordFolder));
}
