#include "gui/dialogs/CAboutDlg.h"

#include <QLabel>
#include <QPushButton>

#include "gui/templates/DialogBuilder.h"
#include "version.h"

CAboutDlg::CAboutDlg(const QString& versionText, QWidget* parent) : QDialog(parent) {
    DialogBuilder::build(tandrel::res::dialogTemplate(tandrel::res::kAboutDialog), this);
    setFixedSize(size());
    const auto setText = [this](int id, const QString& text) {
        DialogBuilder::control<QLabel>(this, id)->setText(text);
    };
    setText(1132, QStringLiteral("版本号："));
    setText(1133, QStringLiteral("程序编译时间："));
    setText(1008, QStringLiteral("版本类型："));
    setText(1134, versionText);
    setText(1135, QString::fromLatin1(tandrel::version::kBuildDate).simplified());
    setText(1136, QStringLiteral("客户版"));
    connect(DialogBuilder::control<QPushButton>(this, 1), &QPushButton::clicked, this,
            &QDialog::accept);
}
