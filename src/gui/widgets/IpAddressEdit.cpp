#include "gui/widgets/IpAddressEdit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

IpAddressEdit::IpAddressEdit(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    setFocusPolicy(Qt::StrongFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(3);
        edit->setValidator(new QIntValidator(0, 255, edit));
        edit->installEventFilter(this);
        edit->setMinimumWidth(10);
        m_fields[static_cast<std::size_t>(i)] = edit;
        layout->addWidget(edit, 1);
        connect(edit, &QLineEdit::textEdited, this, [this, i](const QString& text) {
            if (text.size() == 3 && i < 3) focusField(i + 1, false);
        });
        connect(edit, &QLineEdit::textChanged, this,
                [this, i] { emit fieldChanged(i, fieldValue(i)); });
        if (i < 3) {
            auto* dot = new QLabel(QStringLiteral("."), this);
            dot->setAlignment(Qt::AlignCenter);
            dot->setBackgroundRole(QPalette::Base);
            layout->addWidget(dot);
        }
    }
    setFocusProxy(m_fields[0]);
}

std::uint32_t IpAddressEdit::address() const {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint32_t>(fieldValue(i));
    return value;
}

void IpAddressEdit::setAddress(std::uint32_t address) {
    for (int i = 0; i < 4; ++i)
        m_fields[static_cast<std::size_t>(i)]->setText(
            QString::number((address >> (24 - 8 * i)) & 0xFF));
}

QString IpAddressEdit::text() const {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(fieldValue(0))
        .arg(fieldValue(1))
        .arg(fieldValue(2))
        .arg(fieldValue(3));
}

int IpAddressEdit::fieldValue(int index) const {
    bool ok = false;
    const int value = m_fields[static_cast<std::size_t>(index)]->text().toInt(&ok);
    return ok ? std::min(value, 255) : 0;
}

int IpAddressEdit::indexOf(QObject* object) const {
    for (int i = 0; i < 4; ++i)
        if (m_fields[static_cast<std::size_t>(i)] == object) return i;
    return -1;
}

void IpAddressEdit::focusField(int index, bool atEnd) {
    QLineEdit* edit = m_fields[static_cast<std::size_t>(index)];
    edit->setFocus(Qt::OtherFocusReason);
    if (atEnd)
        edit->end(false);
    else
        edit->selectAll();
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index < 0 || event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    QLineEdit* edit = m_fields[static_cast<std::size_t>(index)];
    switch (key->key()) {
        case Qt::Key_Period:
        case Qt::Key_Comma:
            if (index < 3 && !edit->text().isEmpty()) focusField(index + 1, false);
            return true;
        case Qt::Key_Backspace:
            if (index > 0 && edit->cursorPosition() == 0 && !edit->hasSelectedText()) {
                focusField(index - 1, true);
                return true;
            }
            break;
        case Qt::Key_Left:
            if (index > 0 && edit->cursorPosition() == 0) {
                focusField(index - 1, true);
                return true;
            }
            break;
        case Qt::Key_Right:
            if (index < 3 && edit->cursorPosition() == edit->text().size()) {
                m_fields[static_cast<std::size_t>(index + 1)]->setFocus();
                m_fields[static_cast<std::size_t>(index + 1)]->home(false);
                return true;
            }
            break;
        default:
            break;
    }
    return QFrame::eventFilter(watched, event);
}

void IpAddressEdit::changeEvent(QEvent* event) {
    // A disabled control shows the window colour like a disabled edit does.
    if (event->type() == QEvent::EnabledChange)
        setBackgroundRole(isEnabled() ? QPalette::Base : QPalette::Window);
    QFrame::changeEvent(event);
}
