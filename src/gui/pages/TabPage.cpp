/*
 * Base of the tab pages: builds a page's widgets from its dialog template and looks controls up by
 * id. It also keeps Enter and Escape from leaving the page. File choice goes through the stored
 * m_chooseFile, which starts as an open-file dialog.
 */
#include "gui/pages/TabPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/selected_rows.h"
#include "gui/templates/gui_texts.h"
#include "translations/Translation.h"

namespace {
QString openExistingFile(QWidget* parent, const QString& title, const QString& filter) {
    // An empty start directory lets the dialog choose its own folder. Cancel returns an empty
    // string, which callers take as no choice.
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}
}  // namespace

TabPage::TabPage(int templateId, PageHost& host, QWidget* tabControl)
    : QWidget(tabControl), m_host(host), m_chooseFile(openExistingFile) {
    DialogBuilder::build(tandrel::res::dialogTemplate(templateId), this);
    // Buttons of a page never react to Enter; the key is swallowed below.
    for (QPushButton* b : findChildren<QPushButton*>()) b->setAutoDefault(false);
}

QPushButton* TabPage::button(int id) const {
    return control<QPushButton>(id);
}
QLineEdit* TabPage::edit(int id) const {
    return control<QLineEdit>(id);
}
QLabel* TabPage::label(int id) const {
    return control<QLabel>(id);
}
QCheckBox* TabPage::checkBox(int id) const {
    return control<QCheckBox>(id);
}
QComboBox* TabPage::comboBox(int id) const {
    return control<QComboBox>(id);
}

void TabPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            // Accepting the key ends it here, so Enter or Escape on a page never reaches the
            // parent window. Other keys get QWidget's default handling, which passes them on.
            event->accept();
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

int TabPage::selectedRowCount() const {
    return m_host.selectedRows().rowCount();
}

QString TabPage::chooseFile(const QString& title, const QString& filter) {
    return m_chooseFile(this, title, filter);
}

QString TabPage::quitQuestion() const {
    return Translation::text(tandrel::gui_text::kRunQuitQuestion);
}
