// The display commands' dialogs on their own: captions, sizes, fields and
// their ids, presets, the hidden Cancel, and members back after OK.
#include "DialogUnits.h"
#include "display/CCircleDialog.h"
#include "display/CDrawPolygonDialog.h"
#include "display/CLineDialog.h"
#include "display/CPIxelDialog.h"
#include "display/CPrintTextDialog.h"
#include "display/CRectangleDialog.h"
#include "display/CTextCharacterDialog.h"
#include "display/CTriangleDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

using namespace tavrel;

namespace {

struct DialogCase {
    std::function<std::unique_ptr<QDialog>()> make;
    QString caption;
    QSize dlu;
    QStringList edits;  // ids of the text fields
    QStringList checks; // ids of the check boxes, with their captions after a '='
};

template <typename D> std::function<std::unique_ptr<QDialog>()> maker()
{
    return [] { return std::make_unique<D>(); };
}

} // namespace

class DisplayDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void eachDialogHasItsCaptionSizeFieldsAndHiddenCancel()
    {
        const QStringList xy = {"1011", "1012"};
        const QStringList two = {"1011", "1012", "1013", "1014"};
        const QStringList options = {"1024=Fill with Background Color"};
        const std::vector<DialogCase> cases = {
            {maker<CPIxelDialog>(), "Enter Pixel Coordinates", {140, 65}, xy, {}},
            {maker<CLineDialog>(), "Enter Coordinates", {161, 76}, two, {}},
            {maker<CTriangleDialog>(),
             "Draw Triangle",
             {176, 94},
             {"1011", "1012", "1013", "1014", "1015", "1016"},
             QStringList{"1023=Solid Triangle"} + options},
            {maker<CCircleDialog>(),
             "Draw Circle",
             {169, 78},
             {"1011", "1012", "1014"},
             QStringList{"1023=Solid Circle"} + options},
            {maker<CRectangleDialog>(),
             "Enter Coordinates",
             {161, 76},
             two,
             QStringList{"1023=Fill Rectangle"} + options},
            {maker<CDrawPolygonDialog>(),
             "Draw Polygon",
             {154, 166},
             {"1011", "1012", "1023", "1024", "1025", "1026", "1027", "1028", "1029", "1030",
              "1031", "1032", "1033", "1034"},
             {}},
            {maker<CTextCharacterDialog>(),
             "Text Character",
             {166, 113},
             {"1011", "1012", "1013"},
             {"1023=column, row", "1024=Transparent"}},
            {maker<CPrintTextDialog>(),
             "Print Text",
             {232, 138},
             {"1011", "1012", "1013"},
             {"1023=column, row", "1024=Transparent"}},
        };
        for (const DialogCase& c : cases) {
            std::unique_ptr<QDialog> d = c.make();
            d->show();
            QCOMPARE(d->windowTitle(), c.caption);
            QCOMPARE(d->size(), DialogUnits(d.get()).size(c.dlu.width(), c.dlu.height()));
            for (const QString& id : c.edits)
                QVERIFY2(d->findChild<QLineEdit*>(id) || d->findChild<QPlainTextEdit*>(id),
                         qPrintable(c.caption + " " + id));
            for (const QString& check : c.checks) {
                auto* box = d->findChild<QCheckBox*>(check.section('=', 0, 0));
                QVERIFY2(box, qPrintable(c.caption + " " + check));
                QCOMPARE(box->text(), check.section('=', 1));
                QVERIFY(!box->isChecked());
            }
            auto* ok = d->findChild<QPushButton*>("1");
            QVERIFY(ok && ok->isDefault() && ok->isVisible());
            auto* cancel = d->findChild<QPushButton*>("2");
            QVERIFY(cancel && cancel->isHidden());
            d->close();
        }
    }

    void okTakesTheControlsBackIntoTheMembers()
    {
        CCircleDialog d;
        d.m_strX = " 15abc";
        d.show();
        QCOMPARE(d.findChild<QLineEdit*>("1011")->text(), QString(" 15abc"));
        QCOMPARE(d.findChild<QLineEdit*>("1014")->text(), QString("3"));
        d.findChild<QLineEdit*>("1014")->setText("-1");
        d.findChild<QCheckBox*>("1024")->setChecked(true);
        d.findChild<QPushButton*>("1")->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_strRadius, QString("-1"));
        QCOMPARE(d.m_bFillBackground, 1);
        QCOMPARE(d.m_bSolid, 0);

        CTextCharacterDialog t;
        t.show();
        QCOMPARE(t.findChild<QLineEdit*>("1013")->text(), QString("R"));
        t.m_comboFont->setCurrentIndex(1);
        t.findChild<QPushButton*>("1")->click();
        QCOMPARE(t.m_nFont, 1);

        CDrawPolygonDialog p;
        p.show();
        p.m_comboVertices->setCurrentIndex(4);
        p.findChild<QPushButton*>("1")->click();
        QCOMPARE(p.m_strVertices, QString("7"));
    }

    void escapeCancelsWithoutTakingTheControls()
    {
        CLineDialog d;
        d.m_strX1 = "5";
        d.show();
        d.findChild<QLineEdit*>("1011")->setText("99");
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.m_strX1, QString("5"));
    }
};

QTEST_MAIN(DisplayDialogsTest)
#include "display_dialogs_test.moc"
