#include "gui/dialogs/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
#include "gui/templates/gui_texts.h"
#include "version.h"

namespace {
namespace ids = tandrel::res::about_ids;
}  // namespace

CAboutDlg::CAboutDlg(const QString& versionText, QWidget* parent) : QDialog(parent) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kAboutDialog), this);
    setFixedSize(size());
    const auto setText = [this](int id, const QString& text) {
        DialogBuilder::control<QLabel>(this, id)->setText(text);
    };
    setText(ids::kVersionCaption, QString::fromUtf8(tandrel::gui_text::kVersionCaption));
    setText(ids::kBuildDateCaption, QString::fromUtf8(tandrel::gui_text::kBuildDateCaption));
    setText(ids::kEditionCaption, QString::fromUtf8(tandrel::gui_text::kEditionCaption));
    setText(ids::kVersion, versionText);
    setText(ids::kBuildDate, QString::fromLatin1(tandrel::version::kBuildDate).simplified());
    setText(ids::kEdition, QString::fromUtf8(tandrel::gui_text::kEdition));
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &QDialog::accept);
}
