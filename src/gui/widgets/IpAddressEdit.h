#pragma once

#include <QFrame>
#include <array>
#include <cstdint>

class QLineEdit;

// An IPv4 entry of four decimal fields (0..255) separated by dots. The focus moves to the next
// field after three digits or a typed dot, and back on Backspace in an empty field. A blank
// field reads as 0.
class IpAddressEdit : public QFrame {
    Q_OBJECT
  public:
    explicit IpAddressEdit(QWidget* parent = nullptr);

    // Host-order value, first field most significant.
    std::uint32_t address() const;
    void setAddress(std::uint32_t address);
    QString text() const;  // dotted, blanks as 0

    QLineEdit* field(int index) const { return m_fields[static_cast<std::size_t>(index)]; }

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

    std::array<QLineEdit*, 4> m_fields{};
};
