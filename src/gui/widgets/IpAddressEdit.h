#pragma once

#include <QFrame>
#include <array>
#include <cstdint>
#include <optional>

class QLineEdit;

// An IPv4 entry of four decimal fields (0..255) separated by dots, one focus stop as a whole.
// Typing walks through the fields: after three digits the next field takes over, and a dot
// moves on from a field that has digits, except right after such a move, so "192.168.1.100"
// typed in one go lands as written. Backspace at the start of a field erases back into the
// previous one; Home and End go to the first and the last field; Tab and Shift+Tab leave the
// control. A pasted dotted address fills all four fields. A blank field reads as 0.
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

    std::array<QLineEdit*, 4> m_fields{};
    // The focus has just moved on by itself after a third digit; a dot typed now is the one
    // the user meant for that move.
    bool m_advanced = false;
};
