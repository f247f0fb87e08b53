// The four-field IPv4 entry at the keyboard: typing, pasting, Backspace, Tab, Home and End.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "gui/widgets/IpAddressEdit.h"
#include "modal_answerer.h"

namespace {

// Packs four octets into one 32-bit value, first octet in the top byte, which is the form
// setAddress takes. For example, ip(192, 168, 1, 30) is 0xC0000000 | 0xA80000 | 0x100 | 0x1E =
// 0xC0A8011E. No octet is masked, so each argument has to stay within 0–255.
constexpr std::uint32_t ip(unsigned a, unsigned b, unsigned c, unsigned d) {
    return a << 24 | b << 16 | c << 8 | d;
}

// Collects the four field texts in order, field 0 first, so a failed comparison shows which octet
// holds what, empty fields included.
QStringList fieldTexts(const IpAddressEdit& edit) {
    QStringList texts;
    for (int i = 0; i < 4; ++i) texts << edit.field(i)->text();
    return texts;
}

// Each key goes where the focus is now, as a user's typing does.
void typeKeys(const QString& keys) {
    // toLatin1() gives the char that QTest::keyClick maps to a key. Because focus is read again
    // for each character, a digit or dot that moves the caret sends the following keys to the next
    // field.
    for (const QChar c : keys) QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
}

// Like typeKeys, this targets whichever widget has focus at each press, so repeated Backspace
// follows the caret back across fields.
void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {}) {
    for (int i = 0; i < times; ++i) QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

}  // namespace

// A window of three stops: an edit before the control, the control, an edit after it. The
// control starts at 192.168.1.30, as the network page's start address does.
class IpAddressEditTest : public QObject {
    Q_OBJECT

  private:
    // Owns the whole window. The three raw pointers below point to its children and are deleted
    // with it in cleanup(), so they are valid only between init() and cleanup().
    std::unique_ptr<QWidget> m_window;
    QLineEdit* m_before = nullptr;
    IpAddressEdit* m_edit = nullptr;
    QLineEdit* m_after = nullptr;

    // Tabs into the control from the edit before it: the first field, its digits selected.
    void enterByTab() {
        m_before->setFocus();
        press(Qt::Key_Tab);
        // Tab from the edit before must land on field 0, not on a later field or on the edit
        // after.
        QCOMPARE(QApplication::focusWidget(), m_edit->field(0));
        // With the whole octet selected, the first typed digit replaces it instead of being
        // appended.
        QCOMPARE(m_edit->field(0)->selectedText(), m_edit->field(0)->text());
    }

  private slots:
    // Qt Test calls init() before every test function and every data row, so each case starts with
    // a fresh window holding 192.168.1.30.
    void init() {
        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_before = new QLineEdit;
        m_edit = new IpAddressEdit;
        m_after = new QLineEdit;
        layout->addWidget(m_before);
        layout->addWidget(m_edit);
        layout->addWidget(m_after);
        // The address is set before show(), so the fields already hold their octets when the
        // window first appears.
        m_edit->setAddress(ip(192, 168, 1, 30));
        m_window->show();
        // Key clicks go to QApplication::focusWidget(), which needs the window to be active; the
        // wait makes sure it is before any key is sent.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Deleting the window after each test or row also deletes both edits and the control, so no
    // text or focus carries into the next case.
    void cleanup() { m_window.reset(); }

    // A dot right after a third digit's move to the next field belongs to that move; a dot
    // after a shorter octet moves on; a comma or space acts like a dot.
    void typedAddressLandsAsWritten_data() {
        // Trace for "19216811.5": the third digit of 192 moves to field 1 and the third digit of
        // 168 moves to field 2. Then 11 stays in field 2 until the dot moves on, and 5 lands in
        // field 3, giving 192.168.11.5. In "10,1 2.3", the comma after 10 and the space after 1
        // each move on as a dot would.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("three-digit octets then a short one") << "192.168.1.100"
                                                             << "192.168.1.100";
        QTest::newRow("every octet full") << "172.160.100.200"
                                          << "172.160.100.200";
        QTest::newRow("short octets") << "10.0.0.1"
                                      << "10.0.0.1";
        QTest::newRow("mixed") << "1.22.133.4"
                               << "1.22.133.4";
        QTest::newRow("without the dots after full octets") << "19216811.5"
                                                            << "192.168.11.5";
        QTest::newRow("comma and space as dots") << "10,1 2.3"
                                                 << "10.1.2.3";
        QTest::newRow("mask") << "255.255.255.0"
                              << "255.255.255.0";
    }

    void typedAddressLandsAsWritten() {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        enterByTab();
        typeKeys(keys);
        QCOMPARE(m_edit->text(), shown);
    }

    void dotInAnEmptyFieldStays() {
        // All four fields are emptied first, so field 0 has no digits when the dot arrives.
        for (int i = 0; i < 4; ++i) m_edit->field(i)->clear();
        enterByTab();
        typeKeys(".");
        // A dot in the empty field keeps the caret in field 0. After a 7, the same key moves on to
        // field 1.
        QCOMPARE(QApplication::focusWidget(), m_edit->field(0));
        typeKeys("7.");
        QCOMPARE(QApplication::focusWidget(), m_edit->field(1));
    }

    void pastedAddressFillsEveryField_data() {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("shown");
        QTest::newRow("address") << "10.20.30.40"
                                 << "10.20.30.40";
        QTest::newRow("with blanks around it") << "  172.16.0.9\n"
                                               << "172.16.0.9";
        QTest::newRow("octet out of range is no address") << "10.20.30.400"
                                                          << "192.168.1.30";
        QTest::newRow("three parts are no address") << "10.20.30"
                                                    << "192.168.1.30";
        QTest::newRow("digits replace the selected address") << "77"
                                                             << "77.0.0.0";
        QTest::newRow("letters are refused") << "ab"
                                             << "192.168.1.30";
    }

    void pastedAddressFillsEveryField() {
        QFETCH(QString, clipboard);
        QFETCH(QString, shown);
        // The clipboard is filled before the control is entered, so Ctrl+V in field 0 reads this
        // row's text.
        QApplication::clipboard()->setText(clipboard);
        enterByTab();
        press(Qt::Key_V, 1, Qt::ControlModifier);
        QCOMPARE(m_edit->text(), shown);
    }

    // The field's context menu pastes by the same rule.
    void contextMenuPasteFillsEveryField() {
        QApplication::clipboard()->setText(QStringLiteral("10.9.8.7"));
        bool pasted = false;
        // The handler triggers each action whose text ends with the platform's Paste shortcut text
        // and records whether it was enabled. It then closes the menu so the modal loop returns.
        ModalAnswerer answerer(ModalAnswerer::clickDefault, [&](QMenu& menu) {
            for (QAction* action : menu.actions()) {
                if (!action->text().endsWith(QKeySequence(QKeySequence::Paste).toString()))
                    continue;
                pasted = action->isEnabled();
                action->trigger();
            }
            menu.close();
        });
        QLineEdit* field = m_edit->field(2);
        const QPoint point = field->rect().center();
        // The event carries the local point and its global position, as a real right click on
        // field 2 would. Sending it opens the field's menu, which the answerer above handles.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, field->mapToGlobal(point));
        QApplication::sendEvent(field, &event);
        // pasted stays false if no Paste action was found or it was disabled, so both cases fail
        // here.
        QVERIFY(pasted);
        QCOMPARE(m_edit->text(), QString("10.9.8.7"));
    }

    // Typing over a filled address after entering it by a click on any field gives exactly what
    // was typed; fields not typed stay empty. A second click edits one field.
    void typingOverAClickedAddressReplacesIt_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("clicked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("fields");
        for (int field = 0; field < 4; ++field) {
            QTest::addRow("full address, field %d", field)
                << "192.168.1.30" << field << "10.10.1.240" << QStringList{"10", "10", "1", "240"};
            QTest::addRow("three-digit octets, field %d", field)
                << "1.2.3.4" << field << "192.168.1.110" << QStringList{"192", "168", "1", "110"};
            QTest::addRow("partial address, field %d", field)
                << "10.10.1.30" << field << "172.16" << QStringList{"172", "16", "", ""};
        }
    }

    void typingOverAClickedAddressReplacesIt() {
        QFETCH(QString, start);
        QFETCH(int, clicked);
        QFETCH(QString, keys);
        QFETCH(QStringList, fields);
        // Every start string is a valid address, so the parsed result is dereferenced without a
        // check.
        m_edit->setAddress(*IpAddressEdit::parseDotted(start));
        // Focus starts outside the control, so the click below enters it rather than moving within
        // it.
        m_before->setFocus();
        QTest::mouseClick(m_edit->field(clicked), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), m_edit->field(clicked));
        typeKeys(keys);
        QCOMPARE(fieldTexts(*m_edit), fields);
    }

    void secondClickEditsOneField() {
        m_before->setFocus();
        QTest::mouseClick(m_edit->field(2), Qt::LeftButton);
        QTest::mouseClick(m_edit->field(2), Qt::LeftButton);
        QVERIFY(!m_edit->field(0)->hasSelectedText());
        // With only octet 2 selected, typing 7 replaces its 1 and leaves the others: 192.168.7.30.
        m_edit->field(2)->selectAll();
        typeKeys("7");
        QCOMPARE(m_edit->text(), QString("192.168.7.30"));
    }

    // Backspace erases right to left across the dots, one digit per press.
    void backspaceErasesAcrossFields() {
        enterByTab();
        typeKeys("192.168.1.100");
        // Three presses erase 100 in field 3. The fourth goes back into field 2 and erases its 1,
        // so no press is spent on a dot, and focus stays in the emptied field 2.
        press(Qt::Key_Backspace, 4);
        QCOMPARE(fieldTexts(*m_edit), QStringList({"192", "168", "", ""}));
        QCOMPARE(QApplication::focusWidget(), m_edit->field(2));
        // Six more presses erase 168 and 192, one digit each, ending in field 0.
        press(Qt::Key_Backspace, 6);
        QCOMPARE(fieldTexts(*m_edit), QStringList({"", "", "", ""}));
        QCOMPARE(QApplication::focusWidget(), m_edit->field(0));
        // The emptied control still takes a fresh address typed from field 0.
        typeKeys("10.1.2.3");
        QCOMPARE(m_edit->text(), QString("10.1.2.3"));
    }

    // The control is one Tab stop, whichever field holds the caret.
    void tabLeavesTheControl_data() {
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("forward");
        for (int field = 0; field < 4; ++field) {
            QTest::addRow("Tab from field %d", field) << field << true;
            QTest::addRow("Shift+Tab from field %d", field) << field << false;
        }
    }

    void tabLeavesTheControl() {
        QFETCH(int, field);
        QFETCH(bool, forward);
        QTest::mouseClick(m_edit->field(field), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), m_edit->field(field));
        // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier, so that is the key
        // sent.
        if (forward)
            press(Qt::Key_Tab);
        else
            press(Qt::Key_Backtab, 1, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), forward ? m_after : m_before);
        // Leaving the control by either key keeps the address as it was.
        QCOMPARE(m_edit->text(), QString("192.168.1.30"));
    }

    void homeAndEndGoToTheEnds() {
        QTest::mouseClick(m_edit->field(2), Qt::LeftButton);
        press(Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), m_edit->field(3));
        // Position 2 is the end of "30", the text of the last field.
        QCOMPARE(m_edit->field(3)->cursorPosition(), 2);
        press(Qt::Key_Home);
        QCOMPARE(QApplication::focusWidget(), m_edit->field(0));
        // Home goes to the start of field 0, at position 0.
        QCOMPARE(m_edit->field(0)->cursorPosition(), 0);
    }
};

// QTEST_MAIN supplies main() and the QApplication that the clipboard and focus calls need. The
// .moc include is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(IpAddressEditTest)
#include "ip_address_edit_test.moc"
