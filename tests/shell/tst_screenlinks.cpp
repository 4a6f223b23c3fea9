// The business screens reach each other's data screens from their combo
// buttons once the program has linked them: a ticket from a paint movement and
// from a work registration, a new product element from a work registration,
// a product and a paint from a ticket and from the work program.
#include "QueryFixture.h"
#include "frmAnyagKeszLekerdez.h"
#include "frmBerLekerdez.h"
#include "frmMunkaLekerdez.h"
#include "frmTermJegyLekerdez.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {
const QString kVisszavet = QStringLiteral("Visszavét termékjegyről");

// The classes of the modal dialogs that clicking the button opened on top of
// the one open now, each closed at once.
QStringList opens(QAbstractButton *button)
{
    QStringList seen;
    QWidget *outer = QApplication::activeModalWidget();
    QPointer<QWidget> last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *w = QApplication::activeModalWidget();
        if (!w || w == outer || w == last)
            return;
        last = w;
        seen << QString::fromLatin1(w->metaObject()->className());
        w->close();
    });
    poll.start(5);
    if (button)
        button->click();
    return seen;
}
}

class TestScreenLinks : public QObject
{
    Q_OBJECT
    Program m_app;
    MessageRecorder *m_msgs = nullptr;

private slots:
    void initTestCase() { QVERIFY2(m_app.start(), qPrintable(m_app.error())); }
    void cleanupTestCase() { m_app.stop(); }
    void init() { m_msgs = new MessageRecorder; }
    void cleanup() { delete m_msgs; }

    // A returned paint names its ticket; the ticket opens from beside the choice.
    void ticketFromAPaintMovement()
    {
        m_app.openNode(3);
        auto *s = m_app.screen<frmAnyagKeszLekerdez>();
        QVERIFY(s);
        QStringList inner;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *kind = d->findChild<QComboBox *>(QStringLiteral("cmbMOZG"));
            kind->setCurrentIndex(kind->findText(kVisszavet));
            d->findChild<QComboBox *>(QStringLiteral("cmbTERMJEGYID"))->setCurrentIndex(0);
            inner = opens(d->findChild<QAbstractButton *>(QStringLiteral("updTERMJEGYID")));
            QTest::keyClick(d->findChild<QWidget *>(QStringLiteral("txtMENNY")), Qt::Key_Escape);
        })});
        auto *grid = s->Grid();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Space);
        QCOMPARE(driver.classes(), QStringList{QStringLiteral("frmAnyagMozgAdat")});
        QCOMPARE(inner, QStringList{QStringLiteral("frmTermJegyAdat")});
    }

    // A new ticket offers its product and paint buttons, and they open those screens.
    void productAndPaintFromATicket()
    {
        m_app.openNode(5);
        auto *s = m_app.screen<frmTermJegyLekerdez>();
        QVERIFY(s);
        QStringList product, paint;
        bool enabled = false;
        ModalDriver driver({closing([&](QWidget *d) {
            auto *upd = d->findChild<QAbstractButton *>(QStringLiteral("updTERMID"));
            auto *ins = d->findChild<QAbstractButton *>(QStringLiteral("insTERMID"));
            auto *insPaint = d->findChild<QAbstractButton *>(QStringLiteral("insANYAGKID"));
            enabled = upd && ins && insPaint && upd->isEnabled() && ins->isEnabled() && insPaint->isEnabled();
            product = opens(ins);
            paint = opens(insPaint);
            d->close();
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QVERIFY(enabled);
        QCOMPARE(product, QStringList{QStringLiteral("frmTermekAdat")});
        QCOMPARE(paint, QStringList{QStringLiteral("frmAnyagKeszAdat")});
    }

    // The registration's ticket buttons and its new-element button are shown
    // once the program linked their screens; the element opens for a ticket.
    void ticketFromAWorkRegistration()
    {
        m_app.openNode(6);
        auto *s = m_app.screen<frmBerLekerdez>();
        QVERIFY(s);
        QStringList shown;
        QStringList inner, element;
        ModalDriver driver({closing([&](QWidget *d) {
            for (const char *name : {"updTERMJEGYID", "insTERMJEGYID", "insTERMTID"}) {
                auto *b = d->findChild<QAbstractButton *>(QLatin1String(name));
                if (b && !b->isHidden())
                    shown << QLatin1String(name);
            }
            inner = opens(d->findChild<QAbstractButton *>(QStringLiteral("insTERMJEGYID")));
            d->findChild<QComboBox *>(QStringLiteral("cmbTERMJEGYID"))->setCurrentIndex(0);
            element = opens(d->findChild<QAbstractButton *>(QStringLiteral("insTERMTID")));
            d->close();
        })});
        click(child<QAbstractButton>(s, "cmdUj"));
        QCOMPARE(shown, (QStringList{"updTERMJEGYID", "insTERMJEGYID", "insTERMTID"}));
        QCOMPARE(inner, QStringList{QStringLiteral("frmTermJegyAdat")});
        QCOMPARE(element, QStringList{QStringLiteral("frmTermTetelAdat")});
        QVERIFY2(m_msgs->boxes.isEmpty(), qPrintable(m_msgs->texts()));
    }

    // The work program's product and paint filters have their buttons from the first look.
    void productAndPaintFromTheWorkProgram()
    {
        m_app.openNode(7);
        auto *s = m_app.screen<frmMunkaLekerdez>();
        QVERIFY(s);
        for (const char *name : {"updTERMID", "insTERMID", "updANYAGKID", "insANYAGKID"}) {
            auto *b = child<QAbstractButton>(s, name);
            QVERIFY2(b && !b->isHidden(), name);
        }
        QCOMPARE(opens(child<QAbstractButton>(s, "insTERMID")), QStringList{QStringLiteral("frmTermekAdat")});
    }
};

QTEST_MAIN(TestScreenLinks)
#include "tst_screenlinks.moc"
