// The display commands' dialogs on their own: captions, sizes, fields and
// their ids, presets, the hidden Cancel, and members back after OK.
#include "Controls.h"
#include "dialogs/DialogUnits.h"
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

namespace tavrel::test {

namespace {

// Checks the drawing and text dialogs without the rest of the program. One table-driven test
// builds, shows and inspects each dialog in turn; two more follow values between members and
// controls, one ending in OK and one in Esc. Controls are found by id through control(), which the
// tests also use to type, tick and click. A member set before show() appears in its control, and
// the control's value returns to the member only on OK.
struct DialogCase {
    // A factory rather than a finished dialog, so each dialog exists only while its own row is
    // being checked.
    std::function<std::unique_ptr<QDialog>()> make;
    QString caption;
    // The size in dialog units, not pixels. The test converts it with DialogUnits for the dialog
    // at hand before comparing.
    QSize dlu;
    QList<int> edits;                  // ids of the text fields
    QList<QPair<int, QString>> checks; // ids of the check boxes, with their captions
};

template <typename D> std::function<std::unique_ptr<QDialog>()> maker()
{
    // Makes a new D on each call. The std::function turns the result into a pointer to QDialog,
    // whose virtual destructor lets the dialog be deleted through it.
    return [] { return std::make_unique<D>(); };
}

} // namespace

class DisplayDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void eachDialogHasItsCaptionSizeFieldsAndHiddenCancel()
    {
        using Pixel = CPIxelDialog;
        using Line = CLineDialog;
        using Triangle = CTriangleDialog;
        using Circle = CCircleDialog;
        using Rectangle = CRectangleDialog;
        using Character = CTextCharacterDialog;
        using Text = CPrintTextDialog;
        QList<int> vertices;
        // Collects two ids for each of the seven vertices, 14 in all, counting vertices from 1 as
        // idX() and idY() do.
        for (int i = 1; i <= 7; ++i)
            vertices << CDrawPolygonDialog::idX(i) << CDrawPolygonDialog::idY(i);
        const std::vector<DialogCase> cases = {
            {maker<Pixel>(), "Enter Pixel Coordinates", {140, 65}, {Pixel::kIdX, Pixel::kIdY}, {}},
            {maker<Line>(),
             "Enter Coordinates",
             {161, 76},
             {Line::kIdX1, Line::kIdY1, Line::kIdX2, Line::kIdY2},
             {}},
            {maker<Triangle>(),
             "Draw Triangle",
             {176, 94},
             {Triangle::kIdX1, Triangle::kIdY1, Triangle::kIdX2, Triangle::kIdY2, Triangle::kIdX3,
              Triangle::kIdY3},
             {{Triangle::kIdSolid, "Solid Triangle"},
              {Triangle::kIdFillBackground, "Fill with Background Color"}}},
            {maker<Circle>(),
             "Draw Circle",
             {169, 78},
             {Circle::kIdX, Circle::kIdY, Circle::kIdRadius},
             {{Circle::kIdSolid, "Solid Circle"},
              {Circle::kIdFillBackground, "Fill with Background Color"}}},
            {maker<Rectangle>(),
             "Enter Coordinates",
             {161, 76},
             {Rectangle::kIdX1, Rectangle::kIdY1, Rectangle::kIdX2, Rectangle::kIdY2},
             {{Rectangle::kIdFill, "Fill Rectangle"},
              {Rectangle::kIdFillBackground, "Fill with Background Color"}}},
            {maker<CDrawPolygonDialog>(), "Draw Polygon", {154, 166}, vertices, {}},
            {maker<Character>(),
             "Text Character",
             {166, 113},
             {Character::kIdX, Character::kIdY, Character::kIdCharacter},
             {{Character::kIdColumnRow, "column, row"},
              {Character::kIdTransparent, "Transparent"}}},
            {maker<Text>(),
             "Print Text",
             {232, 138},
             {Text::kIdX, Text::kIdY, Text::kIdText},
             {{Text::kIdColumnRow, "column, row"}, {Text::kIdTransparent, "Transparent"}}},
        };
        for (const DialogCase& c : cases) {
            std::unique_ptr<QDialog> d = c.make();
            // The dialog has to be shown before the checks, because isVisible() on the OK button
            // is false while its window is hidden.
            d->show();
            QCOMPARE(d->windowTitle(), c.caption);
            QCOMPARE(d->size(), DialogUnits(d.get()).size(c.dlu.width(), c.dlu.height()));
            // A text field may be a single line or a plain text editor, so either type under the
            // id will do. The message gives the caption and the id, since several dialogs use the
            // same numbers.
            for (const int id : c.edits)
                QVERIFY2(control<QLineEdit>(d.get(), id) || control<QPlainTextEdit>(d.get(), id),
                         qPrintable(c.caption + " " + QString::number(id)));
            for (const auto& [id, caption] : c.checks) {
                auto* box = control<QCheckBox>(d.get(), id);
                QVERIFY2(box, qPrintable(c.caption + " " + QString::number(id)));
                QCOMPARE(box->text(), caption);
                QVERIFY(!box->isChecked());
            }
            auto* ok = control<QPushButton>(d.get(), BoundDialog::kIdOk);
            QVERIFY(ok && ok->isDefault() && ok->isVisible());
            auto* cancel = control<QPushButton>(d.get(), BoundDialog::kIdCancel);
            // The Cancel button must exist under its id and yet be hidden, so a missing button
            // fails here as well as a visible one.
            QVERIFY(cancel && cancel->isHidden());
            d->close();
        }
    }

    void okTakesTheControlsBackIntoTheMembers()
    {
        CCircleDialog d;
        // Set before show(), so it must turn up in the field. The leading space and the letters
        // are there to show that the text is passed on unchanged.
        d.m_strX = " 15abc";
        d.show();
        QCOMPARE(control<QLineEdit>(&d, CCircleDialog::kIdX)->text(), QString(" 15abc"));
        // Nothing has set the radius, so "3" is the dialog's own preset.
        QCOMPARE(control<QLineEdit>(&d, CCircleDialog::kIdRadius)->text(), QString("3"));
        // Typed as text and expected back as the same text: OK takes "-1" without checking it as a
        // radius.
        control<QLineEdit>(&d, CCircleDialog::kIdRadius)->setText("-1");
        control<QCheckBox>(&d, CCircleDialog::kIdFillBackground)->setChecked(true);
        control<QPushButton>(&d, BoundDialog::kIdOk)->click();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.m_strRadius, QString("-1"));
        QCOMPARE(d.m_bFillBackground, 1);
        // The box that was not ticked comes back as 0, which shows that the two check boxes are
        // not mixed up.
        QCOMPARE(d.m_bSolid, 0);

        CTextCharacterDialog t;
        t.show();
        QCOMPARE(control<QLineEdit>(&t, CTextCharacterDialog::kIdCharacter)->text(), QString("R"));
        t.m_comboFont->setCurrentIndex(1);
        control<QPushButton>(&t, BoundDialog::kIdOk)->click();
        // The font is kept as the index of the combo box entry, unlike the polygon's vertex count
        // below.
        QCOMPARE(t.m_nFont, 1);

        CDrawPolygonDialog p;
        p.show();
        p.m_comboVertices->setCurrentIndex(4);
        control<QPushButton>(&p, BoundDialog::kIdOk)->click();
        // The member takes the text of the entry, not its position: index 4 reads back as "7".
        QCOMPARE(p.m_strVertices, QString("7"));
    }

    void escapeCancelsWithoutTakingTheControls()
    {
        CLineDialog d;
        d.m_strX1 = "5";
        d.show();
        // The field now differs from the member, "99" against "5", so the last check can tell
        // whether Esc copied anything back.
        control<QLineEdit>(&d, CLineDialog::kIdX1)->setText("99");
        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(d.m_strX1, QString("5"));
    }
};

} // namespace tavrel::test

// Supplies main() and runs the private slots above as tests, each with dialogs of its own.
QTEST_MAIN(tavrel::test::DisplayDialogsTest)
#include "display_dialogs_test.moc"
