#include "gui/dialogs/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"
#include "gui/templates/control_ids.h"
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
    setText(ids::kVersionCaption, QStringLiteral("版本号："));
    setText(ids::kBuildDateCaption, QStringLiteral("程序编译时间："));
    setText(ids::kEditionCaption, QStringLiteral("版本类型："));
    setText(ids::kVersion, versionText);
    setText(ids::kBuildDate, QString::fromLatin1(tandrel::version::kBuildDate).simplified());
    setText(ids::kEdition, QStringLiteral("客户版"));
    connect(DialogBuilder::control<QPushButton>(this, tandrel::res::kIdOk), &QPushButton::clicked,
            this, &QDialog::accept);
}
