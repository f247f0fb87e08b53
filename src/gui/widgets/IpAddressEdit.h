#pragma once

#include <QFrame>
#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;

// An IPv4 entry of four decimal fields (0..255) separated by dots, one focus stop as a whole.
// Entering the control (by a click on any field, or by Tab) selects the whole address: a digit
// typed then, or an address pasted, replaces all four fields from the first one (fields not
// typed stay empty), so typing over a filled address gives exactly what was typed. A second
// click places the caret for editing one field. Typing walks through the fields: after three digits
// the next field takes over, and a dot moves on from a field that has digits, except right after
// such a move, so "192.168.1.100" typed in one go lands as written. Backspace at the start of a
// field erases back into the previous one; Home and End go to the first and the last field; Tab and
// Shift+Tab leave the control. A pasted dotted address fills all four fields. A blank field reads
// as 0.
class IpAddressEdit : public QFrame {
    Q_OBJECT
  public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    // Host-order value, first field most significant.
    std::uint32_t address() const;
    void setAddress(std::uint32_t address);
    QString text() const;  // dotted, blanks as 0

    QLineEdit* field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

    // "a.b.c.d" with four decimal parts of at most 255, surrounding blanks allowed; nullopt
    // for anything else.
    static std::optional<std::uint32_t> parseDotted(const QString& text);

  signals:
    // A field's text changed (by typing or by setAddress): its index and its current value.
    void fieldChanged(int field, int value);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int fieldValue(int index) const;
    int indexOf(QObject* object) const;
    void focusField(int index, bool atEnd);
    bool handleKey(int index, QKeyEvent* key, bool advanced);
    void pasteInto(int index);
    void showContextMenu(int index, const QPoint& globalPos);
    void leave(bool forward);
    // The whole address selected (entering the control) or not (a second click, a key that
    // edits one field).
    void setWholeSelected(bool on);
    bool handleWholeKey(QKeyEvent* key);
    bool handleFocusOrMouse(QEvent* event);
    void clearFields();

    std::array<QLineEdit*, 4> m_fields{};
    // The focus has just moved on by itself after a third digit; a dot typed now is the one
    // the user meant for that move.
    bool m_advanced = false;
    bool m_inside = false;  // a field holds the focus
    bool m_wholeSelected = false;
    bool m_swallowPress = false;  // the click that entered the control places no caret
};
