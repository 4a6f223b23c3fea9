#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

// The saved views of one query screen: the current view number and the
// chooser that changes it.
class CNezet
{
public:
    // The chooser opens over parent.
    explicit CNezet(QWidget *parent = nullptr) : m_parent(parent) {}

    void Init(const QString &DefNezetindex, const QString &AktLekAz);
    // Lets the user choose; index and IndexMess change only when confirmed.
    void Show();
    // Display name of the view chosen last; "" until the user chose one.
    QString IndexMess() const { return m_indexMess; }

    QString index;     // current view number
    QString indextag;  // view group: the screen's id

private:
    QPointer<QWidget> m_parent;
    QString m_indexMess;
};
