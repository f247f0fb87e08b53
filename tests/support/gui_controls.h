#pragma once

#include <QObject>
#include <QString>

// The control with that id (its objectName) anywhere below `root`, or null.
template <class T>
T* findControl(const QObject* root, int id) {
    return root->findChild<T*>(QString::number(id));
}
