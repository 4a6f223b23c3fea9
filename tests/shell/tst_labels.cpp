/*
 * Checks how LabelSet, LabelText and LabelSetAll bring an entry's caption and tip to a control,
 * going by the prefix of its object name and the key in its "tag" property. initTestCase fills
 * g_entries and installs a lookup into it, so the texts come from memory. The data-driven tests
 * put one control on a form that is not shown, give it a name, tag and state, call LabelSet and
 * compare what changed. The tests share the entries and leave them unchanged.
 */
#include "CFVisib.h"
#include "Labels.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

namespace {
// Label table of the test, looked up as the store does: key without regard to case.
QHash<QString, CFVisSection> g_entries;

// Stores under the upper-cased key, and the lookup upper-cases what it is asked for. The two must
// agree, or a tag such as "nev" would not find "NEV".
void addEntry(const QString &key, const QString &caption, const QString &tip)
{
    CFVisSection s;
    s.Kulcs = key;
    s.Tartalom = caption;
    s.Magyarazat = tip;
    g_entries.insert(key.toUpper(), s);
}

// A class name not listed here gets a QLineEdit, which also serves the "QLineEdit" rows. The
// parent owns the new control, so the caller does not delete it.
QWidget *makeControl(const QString &cls, QWidget *parent)
{
    if (cls == QLatin1String("QLabel"))
        return new QLabel(QStringLiteral("*"), parent);
    if (cls == QLatin1String("QPushButton"))
        return new QPushButton(QStringLiteral("*"), parent);
    if (cls == QLatin1String("QCheckBox"))
        return new QCheckBox(QStringLiteral("*"), parent);
    if (cls == QLatin1String("QRadioButton"))
        return new QRadioButton(QStringLiteral("*"), parent);
    if (cls == QLatin1String("QGroupBox"))
        return new QGroupBox(QStringLiteral("*"), parent);
    if (cls == QLatin1String("QTableView"))
        return new QTableView(parent);
    return new QLineEdit(parent);
}

// QGroupBox keeps its caption in title and has no text property, so it is tried first. For a
// control with neither, the result is an empty string.
QString caption(QWidget *w)
{
    if (auto *g = qobject_cast<QGroupBox *>(w))
        return g->title();
    return w->property("text").toString();
}
}

class TestLabels : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Three kinds of entry: both texts, a tip with a null caption, and neither text. "NINCS"
        // in the rows below has no entry and stands for a missing key.
        addEntry(QStringLiteral("NEV"), QStringLiteral("Név"), QStringLiteral("Az ügyfél neve"));
        addEntry(QStringLiteral("NULLCIM"), QString(), QStringLiteral("Csak magyarázat"));
        addEntry(QStringLiteral("URES"), QString(), QString());
        // The lookup hands out pointers into g_entries. An insert may move the values of the hash,
        // so the entries are complete before a control is labelled.
        SetLabelLookup([](const QString &key) -> const CFVisSection * {
            auto it = g_entries.constFind(key.toUpper());
            return it == g_entries.constEnd() ? nullptr : &it.value();
        });
    }
    void cleanupTestCase() { SetLabelLookup({}); }

    void labelSet_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("newTag");

        // Captions: the designed "*" stays unless the entry has a caption text.
        QTest::newRow("cim gets a colon") << "QLabel" << "cimNEV" << "NEV" << "Név:" << "Az ügyfél neve" << "NEV";
        QTest::newRow("lbl without colon") << "QLabel" << "lblNEV" << "NEV" << "Név" << "Az ügyfél neve" << "NEV";
        QTest::newRow("cmd without colon") << "QPushButton" << "cmdNEV" << "NEV" << "Név" << "Az ügyfél neve" << "NEV";
        QTest::newRow("chk") << "QCheckBox" << "chkNEV" << "NEV" << "Név" << "Az ügyfél neve" << "NEV";
        QTest::newRow("opt") << "QRadioButton" << "optNEV" << "NEV" << "Név" << "Az ügyfél neve" << "NEV";
        QTest::newRow("ins") << "QPushButton" << "insNEV" << "NEV" << "Név" << "Az ügyfél neve" << "NEV";
        QTest::newRow("upd") << "QPushButton" << "updNEV" << "NEV" << "Név" << "Az ügyfél neve" << "NEV";
        QTest::newRow("cim on a frame sets its title") << "QGroupBox" << "cimKERET" << "NEV" << "Név:" << "Az ügyfél neve" << "NEV";
        QTest::newRow("grd gets only the tooltip") << "QPushButton" << "grdLISTA" << "NEV" << "*" << "Az ügyfél neve" << "NEV";
        QTest::newRow("null caption keeps *, tooltip set") << "QLabel" << "cimX" << "NULLCIM" << "*" << "Csak magyarázat" << "NULLCIM";
        QTest::newRow("missing key clears the tooltip") << "QLabel" << "lblX" << "NINCS" << "*" << "" << "NINCS";
        QTest::newRow("empty tag") << "QLabel" << "cimX" << "" << "*" << "" << "";
        // Text boxes learn the human name of their field through the tag.
        QTest::newRow("txt tag replaced") << "QLineEdit" << "txtNEV" << "NEV" << "" << "designed" << "Név";
        QTest::newRow("txt empty tag stays") << "QLineEdit" << "txtNEV" << "" << "" << "designed" << "";
        // No entry (NINCS) and an entry without caption (URES) both leave an empty tag. The
        // designed tooltip survives here, while a lbl control loses it when the key is missing.
        QTest::newRow("txt missing key empties the tag") << "QLineEdit" << "txtNEV" << "NINCS" << "" << "designed" << "";
        QTest::newRow("txt entry without caption") << "QLineEdit" << "txtNEV" << "URES" << "" << "designed" << "";
        QTest::newRow("other prefix untouched") << "QPushButton" << "btnNEV" << "NEV" << "*" << "designed" << "NEV";
        QTest::newRow("prefix is case-sensitive") << "QLabel" << "CIMNEV" << "NEV" << "*" << "designed" << "NEV";
    }
    void labelSet()
    {
        QFETCH(QString, cls);
        QFETCH(QString, name);
        QFETCH(QString, tag);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(QString, newTag);

        QWidget form;
        QWidget *w = makeControl(cls, &form);
        w->setObjectName(name);
        w->setProperty("tag", tag);
        w->setToolTip(QStringLiteral("designed"));
        LabelSet(w);
        // An empty expected caption skips this comparison, as in the text box rows. The local
        // variable hides the helper function of the same name, hence the leading :: in the call.
        if (!caption.isEmpty())
            QCOMPARE(::caption(w), caption);
        QCOMPARE(w->toolTip(), tip);
        QCOMPARE(w->property("tag").toString(), newTag);
    }

    // Control right 2 for every key: labelled controls are shown and enabled,
    // also when designed hidden or disabled; others keep their state.
    void controlRight_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("cmd") << "cmdNEV" << true;
        QTest::newRow("grd") << "grdLISTA" << true;
        QTest::newRow("txt") << "txtNEV" << false;
        QTest::newRow("other") << "fraNEV" << false;
    }
    // The control is a QPushButton in every row, so the prefix of the name alone makes the
    // difference.
    void controlRight()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        QCOMPARE(ControlPermis(QStringLiteral("NEV")), quint8(2));
        QWidget form;
        auto *w = new QPushButton(QStringLiteral("*"), &form);
        w->setObjectName(name);
        w->setProperty("tag", QStringLiteral("NEV"));
        w->hide();
        w->setEnabled(false);
        LabelSet(w);
        // isHidden tells the control's own state. isVisible would be false in every row, because
        // the form is never shown.
        QCOMPARE(!w->isHidden(), shown);
        QCOMPARE(w->isEnabled(), shown);
    }

    void labelTextAndSetAll()
    {
        QWidget form;
        auto *box = new QGroupBox(&form);
        auto *inner = new QLabel(QStringLiteral("*"), box);
        inner->setObjectName(QStringLiteral("cimNEV"));
        inner->setProperty("tag", QStringLiteral("nev"));
        auto *txt = new QLineEdit(&form);
        txt->setObjectName(QStringLiteral("txtNEV"));
        txt->setProperty("tag", QStringLiteral("NEV"));

        // These reads must come before LabelSetAll, which overwrites the tag of txtNEV with "Név".
        // After that the lookup would search for "NÉV" and find no entry.
        QCOMPARE(LabelText(inner, true), QStringLiteral("Név"));
        QCOMPARE(LabelText(inner, false), QStringLiteral("Az ügyfél neve"));
        QCOMPARE(LabelText(txt, true), QStringLiteral("Név"));

        LabelSetAll(&form);
        QCOMPARE(inner->text(), QStringLiteral("Név:"));  // nested controls too
        QCOMPARE(txt->property("tag").toString(), QStringLiteral("Név"));
    }
};

QTEST_MAIN(TestLabels)
#include "tst_labels.moc"
