/*
 * Binds the check box to one boolean in the application's QSettings group "Runs". The constructor
 * loads the stored value, each toggle writes it back, and every Show event reloads it, so boxes
 * that share the setting show the last value written.
 */
#include "gui/widgets/ConfirmChoice.h"

#include <QCheckBox>
#include <QEvent>
#include <QSettings>
#include <QSignalBlocker>

namespace {
const QString kSection = QStringLiteral("Runs");
const QString kConfirm = QStringLiteral("ConfirmBySearch");
}  // namespace

ConfirmChoice::ConfirmChoice(QCheckBox* box) : QObject(box), m_box(box) {
    load();
    connect(box, &QCheckBox::toggled, this, [](bool checked) {
        QSettings settings;
        settings.beginGroup(kSection);
        settings.setValue(kConfirm, checked);
    });
    box->installEventFilter(this);
}

bool ConfirmChoice::stored() {
    QSettings settings;
    settings.beginGroup(kSection);
    return settings.value(kConfirm, true).toBool();
}

bool ConfirmChoice::searchAgain() const {
    return m_box->isChecked();
}

void ConfirmChoice::load() {
    // Blocking signals stops the load from writing the value straight back through the toggled
    // handler.
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(stored());
}

bool ConfirmChoice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box && event->type() == QEvent::Show) load();
    return QObject::eventFilter(watched, event);
}
