/*
 * Builds the about dialog by hand: the program's picture at the top left, beside it a column of
 * four labels kept in public fields (name, version, maker, web link), and a lone OK button below.
 * The dialog's size is fixed once, from the finished layout.
 */
#include "desktop/ui/frame/AboutBox.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/MakerAddress.h"

namespace frame {

namespace {

// The label belongs to `parent` and gets an object name by which it can be looked up later.
QLabel* Line(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName("AboutBox");
    setWindowTitle("About Kelvo Desktop");
    auto* picture = new QLabel(this);
    picture->setObjectName("ProgramIcon");
    picture->setPixmap(QPixmap::fromImage(desktop::pictures::ApplicationIconImage(64)));
    picture->setAlignment(Qt::AlignTop);

    ProductName = Line(this, "ProductName", "Kelvo Desktop");
    QFont big = ProductName->font();
    // The name is drawn bold and six points larger than the label's default font.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    ProductName->setFont(big);
    ProductName->setStyleSheet("color: #0e5e6f;");
    Version = Line(this, "Version", QString("Version %1").arg(kVersionText));
    Copyright = Line(this, "Copyright", "Copyright Quillmar Inc");
    WebAddress = Line(this, "WebAddress",
                      QString("<a href=\"http://%1\">%1</a>").arg(kMakerWebAddress));
    WebAddress->setOpenExternalLinks(true);

    auto* texts = new QVBoxLayout;
    for (QLabel* label : {ProductName, Version, Copyright, WebAddress})
        texts->addWidget(label);
    // The stretch keeps the four labels together at the top of the column.
    texts->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(picture);
    body->addSpacing(12);
    // Stretch factor 1 gives the text column all the spare width; the picture keeps its own.
    body->addLayout(texts, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OKButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(buttons);
    // The size is at least 340 x 170 and grows where the layout needs more: a size hint of 300 x
    // 200 gives 340 x 200.
    setFixedSize(sizeHint().expandedTo(QSize(340, 170)));
}

}  // namespace frame
