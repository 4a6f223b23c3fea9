#pragma once
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace Ui {
class TicketFilterPanel;
}
class CFieldList;
class CListData;
class CQueryScreen;
class IDataScreen;
class QAbstractButton;
class QComboBox;

// The ticket filters of the ticket query and the daily work program:
// customer, product, paint, year, deadline and the paid and invoiced flags,
// with what one filter does to the others. The controls keep the names the
// query screen's frame binds to the list's parameters (it finds them among
// all its children) and the tags its label pass reads. The screen holding
// the panel attaches itself in its constructor, before the frame wires its
// own filter handling, so that the lists below a combo are refilled before
// the grid is queried.
class TicketFilterPanel : public QWidget
{
    Q_OBJECT
public:
    // The combos whose buttons open another table's data screen.
    enum class Related { Customer, Product, Material };
    // What the buttons of a combo without a data screen do.
    enum class Unlinked { Disabled, Hidden };
    // How the screen wires a combo's buttons to a data screen of a table.
    using Linker = std::function<void(QComboBox *combo, const QString &table, IDataScreen *screen)>;

    explicit TicketFilterPanel(QWidget *parent = nullptr);
    ~TicketFilterPanel() override;

    void Attach(CQueryScreen *screen, Linker link, Unlinked unlinked);
    void Link(Related combo, IDataScreen *screen);

    // The flags are the privileged users' filters.
    bool Privileged() const;
    // The starting filters: this year, its first day as the deadline, neither
    // flag; and the lists the fill after this takes its entries from.
    void InitialParams(CFieldList &params);
    // Reloads the customers' list and refills its combo from the parameters.
    void RefillCustomers();
    // Reloads the lists below the customer and the years, and refills their combos.
    void Refill();
    // Every filter empty but the year and the deadline, which start again;
    // the lists are the screen's to refill. False without list data.
    bool Reset();
    // The flags show to the privileged users, except in view 4.
    void ViewChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CListData *listData() const;
    void customerChosen();
    void productChosen();
    void deadlineChanged();
    void narrow(QComboBox *below, const char *section, const char *keyName, QComboBox *above);
    void refill(QComboBox *combo);
    void applyLinks();
    bool unlinked(QObject *button) const;
    QList<QAbstractButton *> buttons(Related combo) const;
    QComboBox *combo(Related combo) const;

    std::unique_ptr<Ui::TicketFilterPanel> ui;
    QPointer<CQueryScreen> m_screen;
    Linker m_link;
    Unlinked m_unlinked = Unlinked::Disabled;
    bool m_linked[3] = {false, false, false};
};

// Reloads the years that have tickets ("JEGYEVEK") with the program's current
// year among them: the filters start with that year, which on a new year's
// first days no ticket has yet.
void RefreshTicketYears();
