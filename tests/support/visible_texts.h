#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringList>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

// What a user reads on a widget tree, for the checks that a translation shows no source text
// and fits the controls it was put in.

// A CJK ideograph or a CJK or full-width punctuation mark.
inline bool hasChinese(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x303F) || (u >= 0x3400 && u <= 0x9FFF) ||
            (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF))
            return true;
    }
    return false;
}

// Every text a user can see on `root` and below it, each with where it was found.
inline QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    auto note = [&](const QObject* owner, const QString& what, const QString& text) {
        if (!text.isEmpty())
            texts << QStringLiteral("%1 %2 [%3]: %4")
                         .arg(owner->metaObject()->className(), owner->objectName(), what, text);
    };
    QList<const QWidget*> widgets{root};
    for (const QWidget* child : root->findChildren<QWidget*>()) widgets << child;
    for (const QWidget* widget : widgets) {
        note(widget, "title", widget->windowTitle());
        note(widget, "tool tip", widget->toolTip());
        if (auto* label = qobject_cast<const QLabel*>(widget)) note(label, "text", label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            note(button, "text", button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            note(group, "title", group->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            note(edit, "text", edit->text());
            note(edit, "placeholder", edit->placeholderText());
        }
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) note(combo, "item", combo->itemText(i));
        if (auto* bar = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < bar->count(); ++i) note(bar, "tab", bar->tabText(i));
        if (auto* list = qobject_cast<const QTableView*>(widget)) {
            const QAbstractItemModel* model = list->model();
            for (int c = 0; model && c < model->columnCount(); ++c) {
                note(list, "header", model->headerData(c, Qt::Horizontal).toString());
                for (int r = 0; r < model->rowCount(); ++r)
                    note(list, "cell", model->index(r, c).data().toString());
            }
        }
        for (const QAction* action : widget->actions()) note(widget, "action", action->text());
        if (auto* menu = qobject_cast<const QMenu*>(widget))
            for (const QAction* action : menu->actions()) note(menu, "menu", action->text());
    }
    return texts;
}

inline QStringList chineseTexts(const QWidget* root) {
    QStringList found;
    for (const QString& text : shownTexts(root))
        if (hasChinese(text)) found << text;
    return found;
}

// Texts where a colon after a word runs straight into what follows it ("Status:done"); the
// translation puts a space there. Addresses and times (digits around the colon) are values.
inline QStringList unspacedColons(const QWidget* root) {
    static const QRegularExpression unspaced(QStringLiteral("\\p{L}:[^\\s/]"));
    QStringList found;
    for (const QString& text : shownTexts(root)) {
        // Each entry reads "Class name [what]: text"; only the text is looked at.
        const QString shown = text.mid(text.indexOf(QStringLiteral("]: ")) + 3);
        if (shown.contains(unspaced)) found << text;
    }
    return found;
}

// The width a control's text takes: the widest of its lines, without mnemonics.
inline int textWidth(const QWidget* widget, QString text) {
    text.remove(u'&');
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, widget->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The part of a label or check box that its text covers, in its parent's coordinates; empty
// for other controls and for controls without text.
inline QRect textArea(const QWidget* widget) {
    QRect area = widget->geometry();
    if (auto* box = qobject_cast<const QCheckBox*>(widget)) {
        if (box->text().isEmpty()) return {};
        area.setWidth(std::min(area.width(), box->sizeHint().width()));
        return area;
    }
    auto* label = qobject_cast<const QLabel*>(widget);
    if (!label || label->text().isEmpty() || label->wordWrap()) return {};
    const int width = std::min(area.width(), textWidth(label, label->text()));
    if (label->alignment() & Qt::AlignRight)
        area.setLeft(area.right() + 1 - width);
    else if (label->alignment() & Qt::AlignHCenter)
        area = QRect(area.center().x() - width / 2, area.top(), width, area.height());
    else
        area.setWidth(width);
    return area;
}

// Buttons, labels and check boxes whose text is wider than the control, and named labels and
// check boxes whose text runs into another named control beside them. Only what `root` shows is
// checked.
inline QStringList clippedTexts(const QWidget* root) {
    QStringList clipped;
    const auto shown = [root](const QWidget* widget) {
        return widget == root || widget->isVisibleTo(root);
    };
    auto report = [&](const QWidget* widget, const QString& text, const QString& what) {
        clipped << QStringLiteral("%1 %2 \"%3\": %4")
                       .arg(widget->metaObject()->className(), widget->objectName(), text, what);
    };
    for (const QWidget* widget : root->findChildren<QWidget*>()) {
        if (!shown(widget)) continue;
        int needed = 0;
        int has = 0;
        QString text;
        if (auto* button = qobject_cast<const QPushButton*>(widget)) {
            text = button->text();
            needed = textWidth(button, text) + 6;
            has = button->width();
        } else if (auto* box = qobject_cast<const QCheckBox*>(widget)) {
            text = box->text();
            needed = box->sizeHint().width();
            has = box->width();
        } else if (auto* label = qobject_cast<const QLabel*>(widget);
                   label && !label->wordWrap() && label->textFormat() != Qt::RichText) {
            text = label->text();
            needed = textWidth(label, text);
            has = label->contentsRect().width() - 2 * label->margin();
        }
        if (text.isEmpty()) continue;
        if (needed > has)
            report(widget, text, QStringLiteral("needs %1 px, has %2").arg(needed).arg(has));
        const QRect area = textArea(widget);
        // Only the laid-out controls (named by their ids) are compared with their neighbours;
        // the parts of a compound control overlap by design.
        if (area.isEmpty() || !widget->parentWidget() || widget->objectName().isEmpty()) continue;
        for (const QWidget* other :
             widget->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (other == widget || !shown(other) || other->objectName().isEmpty() ||
                qobject_cast<const QGroupBox*>(other))
                continue;
            const bool textOnly =
                qobject_cast<const QLabel*>(other) || qobject_cast<const QCheckBox*>(other);
            const QRect taken = textOnly ? textArea(other) : other->geometry();
            if (taken.intersects(area))
                report(widget, text,
                       QStringLiteral("runs into %1 %2 (text at x %3..%4, the other at %5..%6)")
                           .arg(other->metaObject()->className(), other->objectName())
                           .arg(area.left())
                           .arg(area.right())
                           .arg(taken.left())
                           .arg(taken.right()));
        }
    }
    return clipped;
}
