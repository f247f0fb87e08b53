/*
 * Builds an IPv4 entry from four QLineEdits in a framed panel, and the panel filters every field's
 * events. eventFilter sends each event first to handleFocusOrMouse, which tracks entering and
 * leaving the control as a whole, then to handleWholeKey while the whole address is selected, then
 * to handleKey for moves between fields. Paste from the keyboard and from the context menu both go
 * through pasteInto. Four flags carry what earlier events decided into later ones (m_inside,
 * m_wholeSelected, m_swallowPress, m_advanced), so the order of the checks in eventFilter matters.
 */
#include "gui/widgets/IpAddressEdit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <algorithm>
#include <memory>

namespace {
// Keys that only change modifiers, so pressing Shift or Ctrl on the way to another key neither
// ends the whole-address selection nor cancels a pending advance.
bool isModifierOnly(const QKeyEvent* key) {
    switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
        case Qt::Key_AltGr:
            return true;
        default:
            return false;
    }
}
}  // namespace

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
        // Each field takes at most three characters and integers 0..255 through its validator. The
        // frame filters the field's events, so keys, focus and clicks reach eventFilter before the
        // line edit sees them.
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setAlignment(Qt::AlignCenter);
        edit->setMaxLength(3);
        edit->setValidator(new QIntValidator(0, 255, edit));
        edit->installEventFilter(this);
        edit->setMinimumWidth(10);
        // The control is one stop of the Tab order, at its first field; a click still reaches
        // each field.
        if (i > 0) edit->setFocusPolicy(Qt::ClickFocus);
        m_fields[static_cast<std::size_t>(i)] = edit;
        layout->addWidget(edit, 1);
        connect(edit, &QLineEdit::textEdited, this, [this, i, edit](const QString& text) {
            // Moves on only when the third character was typed with the caret at the end. Typing
            // "2" into "19" at position 1 gives "129" with the caret at 2, so focus stays.
            // m_advanced is set after focusField so the dot typed next is swallowed.
            if (text.size() == 3 && i < 3 && edit->cursorPosition() == 3) {
                focusField(i + 1, false);
                m_advanced = true;
            }
        });
        // textChanged also fires on setText and clear, so fieldChanged reports changes made by
        // code too, with a blank field reported as 0.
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
    // Example: fields 192, 168, 1, 10 give 0xC0A8010A, and a blank field contributes 0.
    for (int i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint32_t>(fieldValue(i));
    return value;
}

void IpAddressEdit::setAddress(std::uint32_t address) {
    // Field i takes byte 3-i: for 0xC0A8010A, shifts of 24, 16, 8 and 0 give 192, 168, 1 and 10.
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

std::optional<std::uint32_t> IpAddressEdit::parseDotted(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4) return std::nullopt;
    std::uint32_t value = 0;
    for (const QString& part : parts) {
        // Only plain digits pass, so signs, inner blanks or "+1" fail. Leading zeros pass: "010"
        // reads as 10.
        if (part.isEmpty() || part.size() > 3) return std::nullopt;
        for (const QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
        const int octet = part.toInt();
        if (octet > 255) return std::nullopt;
        value = value << 8 | static_cast<std::uint32_t>(octet);
    }
    return value;
}

int IpAddressEdit::fieldValue(int index) const {
    bool ok = false;
    const int value = m_fields[static_cast<std::size_t>(index)]->text().toInt(&ok);
    // An empty field reads as 0, and any value above 255 is clamped to 255.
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
    // atEnd puts the caret after the last digit, for moves backward. Otherwise the text is
    // selected so that typing replaces it.
    if (atEnd)
        edit->end(false);
    else
        edit->selectAll();
}

void IpAddressEdit::setWholeSelected(bool on) {
    m_wholeSelected = on;
    for (QLineEdit* edit : m_fields) {
        // Turning the mode off keeps the focused field's own selection and deselects the other
        // fields.
        if (on)
            edit->selectAll();
        else if (!edit->hasFocus())
            edit->deselect();
    }
}

void IpAddressEdit::clearFields() {
    for (QLineEdit* edit : m_fields) edit->clear();
}

// Focus entering or leaving the control, and the click that entered it; true when handled.
bool IpAddressEdit::handleFocusOrMouse(QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            // FocusIn arrives once per field, and m_inside lets only the entry from outside select
            // the whole address. An entry by mouse arms m_swallowPress, so the press that follows
            // does not place a caret and undo that selection.
            if (!m_inside) {
                m_inside = true;
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                setWholeSelected(true);
                m_swallowPress = reason == Qt::MouseFocusReason;
            }
            return false;
        case QEvent::FocusOut:
            // The application's focus widget is already the one taking the focus.
            if (indexOf(QApplication::focusWidget()) < 0 &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason) {
                m_inside = false;
                m_swallowPress = false;
                setWholeSelected(false);
            }
            return false;
        case QEvent::MouseButtonPress:
            if (m_swallowPress) {
                m_swallowPress = false;
                return true;
            }
            // A later press ends whole-address mode and lets the line edit place the caret.
            if (m_wholeSelected) setWholeSelected(false);
            return false;
        default:
            return false;
    }
}

// A key while the whole address is selected; true when handled.
bool IpAddressEdit::handleWholeKey(QKeyEvent* key) {
    const QString text = key->text();
    if (text.size() == 1 && text[0].isDigit()) {
        clearFields();
        setWholeSelected(false);
        focusField(0, false);
        m_fields[0]->insert(text);
        return true;
    }
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
        clearFields();
        setWholeSelected(false);
        focusField(0, false);
        return true;
    }
    // Paste keeps whole mode so that pasteInto can replace the whole address; a modifier keeps it
    // too.
    if (!isModifierOnly(key) && !key->matches(QKeySequence::Paste)) setWholeSelected(false);
    return false;
}

bool IpAddressEdit::eventFilter(QObject* watched, QEvent* event) {
    const int index = indexOf(watched);
    if (index >= 0 && handleFocusOrMouse(event)) return true;
    if (index >= 0 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Any key press cancels a pending swallow, so a click after typing places the caret
        // normally.
        m_swallowPress = false;
        if (m_wholeSelected && handleWholeKey(key)) return true;
        // A modifier pressed on its way to the dot keeps the move pending; any other key ends
        // it (a third digit typed now starts it again).
        const bool advanced = m_advanced;
        if (!isModifierOnly(key)) m_advanced = false;
        if (handleKey(index, key, advanced)) return true;
    }
    if (index >= 0 && event->type() == QEvent::ContextMenu) {
        showContextMenu(index, static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

// The keys a field handles differently from a plain line edit; true when it was handled.
bool IpAddressEdit::handleKey(int index, QKeyEvent* key, bool advanced) {
    QLineEdit* edit = m_fields[static_cast<std::size_t>(index)];
    if (key->matches(QKeySequence::Paste)) {
        pasteInto(index);
        return true;
    }
    switch (key->key()) {
        case Qt::Key_Period:
        case Qt::Key_Comma:
        case Qt::Key_Space:
            // Right after an auto-advance the dot is swallowed. Otherwise a separator moves on
            // only from a non-empty field before the last one, so "1..2" does not skip a field.
            // All three separators are always consumed, never inserted.
            if (advanced) return true;
            if (index < 3 && !edit->text().isEmpty()) focusField(index + 1, false);
            return true;
        case Qt::Key_Backspace:
            // At the start of a field with nothing selected, Backspace erases the last digit of
            // the previous field. Example: the caret at the start of field 1 with "192" in field 0
            // leaves "19".
            if (index > 0 && edit->cursorPosition() == 0 && !edit->hasSelectedText()) {
                focusField(index - 1, true);
                m_fields[static_cast<std::size_t>(index - 1)]->backspace();
                return true;
            }
            return false;
        case Qt::Key_Left:
            if (index > 0 && edit->cursorPosition() == 0 && !edit->hasSelectedText()) {
                focusField(index - 1, true);
                return true;
            }
            return false;
        case Qt::Key_Right:
            if (index < 3 && edit->cursorPosition() == edit->text().size() &&
                !edit->hasSelectedText()) {
                // Uses home, not focusField, so the next field's text is not selected.
                QLineEdit* next = m_fields[static_cast<std::size_t>(index + 1)];
                next->setFocus(Qt::OtherFocusReason);
                next->home(false);
                return true;
            }
            return false;
        case Qt::Key_Home:
            // Shift+Home and Shift+End stay with the line edit, so selecting inside one field
            // still works.
            if (key->modifiers() & Qt::ShiftModifier) return false;
            m_fields[0]->setFocus(Qt::OtherFocusReason);
            m_fields[0]->home(false);
            return true;
        case Qt::Key_End:
            if (key->modifiers() & Qt::ShiftModifier) return false;
            focusField(3, true);
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            leave(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            return true;
        default:
            return false;
    }
}

void IpAddressEdit::pasteInto(int index) {
    QLineEdit* edit = m_fields[static_cast<std::size_t>(index)];
    if (edit->isReadOnly()) return;
    const QString text = QApplication::clipboard()->text();
    const bool whole = m_wholeSelected;
    setWholeSelected(false);
    // A full dotted address replaces all four fields whatever field or selection is active, and
    // the caret ends in the last field.
    if (const auto address = parseDotted(text)) {
        setAddress(*address);
        focusField(3, true);
        return;
    }
    // Anything else pastes into the field as typed text would, digits only; over the whole
    // address it replaces the address from the first field.
    const QString digits = text.trimmed();
    // Over the whole address, only text that is valid alone in one field is taken. "42" clears the
    // fields and fills field 0, while "300" or "abc" changes nothing, though whole mode has
    // already ended.
    if (whole) {
        int position = 0;
        QString candidate = digits;
        if (candidate.size() > 3 ||
            edit->validator()->validate(candidate, position) != QValidator::Acceptable)
            return;
        clearFields();
        focusField(0, false);
        m_fields[0]->insert(digits);
        return;
    }
    int position = 0;
    // Builds the text the field would hold after the paste. With "12" and the caret at 2, pasting
    // "5" gives "125", which is accepted; pasting "56" gives "1256", which is too long, so nothing
    // is inserted.
    QString candidate = edit->text();
    candidate.replace(edit->selectionStart() < 0 ? edit->cursorPosition() : edit->selectionStart(),
                      edit->selectedText().size(), digits);
    if (candidate.size() <= 3 &&
        edit->validator()->validate(candidate, position) == QValidator::Acceptable)
        edit->insert(digits);
}

void IpAddressEdit::showContextMenu(int index, const QPoint& globalPos) {
    QLineEdit* edit = m_fields[static_cast<std::size_t>(index)];
    const std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    // The menu's Paste (known by its shortcut, whatever the language) goes through the same
    // rule as the keyboard's.
    const QString pasteKeys =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    // Standard menu entries carry their shortcut after a tab, so the suffix finds Paste in any
    // language. disconnect drops the line edit's own paste before pasteInto is attached.
    for (QAction* action : menu->actions()) {
        if (!action->text().endsWith(pasteKeys)) continue;
        action->disconnect();
        connect(action, &QAction::triggered, this, [this, index] { pasteInto(index); });
    }
    menu->exec(globalPos);
}

void IpAddressEdit::leave(bool forward) {
    // Walk the window's focus chain from the control's first or last field to the next widget
    // that takes Tab focus and is not part of this control.
    QWidget* from = forward ? m_fields[3] : static_cast<QWidget*>(this);
    QWidget* next = from;
    for (;;) {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
        if (!next || next == from) return;
        // Skips the control and its fields. The walk stops without moving if it returns to its
        // start or the chain ends.
        if (next == this || isAncestorOf(next)) continue;
        const QWidget* target = next->focusProxy() ? next->focusProxy() : next;
        // Takes the first widget whose focus target (its proxy, or itself) accepts Tab focus and
        // is visible and enabled, unless that proxy lies inside this control.
        if ((target->focusPolicy() & Qt::TabFocus) && target->isVisible() && target->isEnabled() &&
            !(next->focusProxy() && isAncestorOf(next->focusProxy())))
            break;
    }
    next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void IpAddressEdit::changeEvent(QEvent* event) {
    // A disabled control shows the window colour like a disabled edit does.
    if (event->type() == QEvent::EnabledChange)
        setBackgroundRole(isEnabled() ? QPalette::Base : QPalette::Window);
    QFrame::changeEvent(event);
}
