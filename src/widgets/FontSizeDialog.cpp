/*
 * A dialog with a spin box for the point size and a preview label whose font follows it. The spin
 * box value is the result, and each change of it resizes the preview text through
 * updatePreviewFont.
 */
#include "FontSizeDialog.h"

#include "ZevoResources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

FontSizeDialog::FontSizeDialog(int pointSize, QWidget* parent)
    : QDialog(parent)
{
    initZevoResources();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Font Size Settings"));
    setWindowIcon(QIcon(QStringLiteral(":/icon/font-size.png")));

    m_sizeSpinBox = new QSpinBox(this);
    m_sizeSpinBox->setRange(8, 20);
    // QSpinBox clamps a size outside 8 to 20 to the nearer bound, so 24 starts at 20 and 6 starts
    // at 8.
    m_sizeSpinBox->setValue(pointSize);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(new QLabel(tr("Select font size:"), this));
    sizeRow->addWidget(m_sizeSpinBox);

    m_previewLabel = new QLabel(tr("AaBbCc123456"), this);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setMinimumHeight(50);
    // The preview is sized once here by hand, because the valueChanged connection is made only at
    // the end of the constructor.
    updatePreviewFont(m_sizeSpinBox->value());

    auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/check.png")), tr("Ok"), this);
    auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/close.png")), tr("Cancel"), this);
    ok->setMinimumWidth(80);
    cancel->setMinimumWidth(80);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    // The stretch pushes the two buttons to the right edge.
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizeRow);
    layout->addWidget(new QLabel(tr("Preview:"), this));
    layout->addWidget(m_previewLabel);
    layout->addLayout(buttons);
    setMinimumWidth(580);

    // QOverload picks the int signal of valueChanged from its overloads.
    connect(m_sizeSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this, &FontSizeDialog::updatePreviewFont);
}

int FontSizeDialog::selectedFontSize() const
{
    return m_sizeSpinBox->value();
}

void FontSizeDialog::updatePreviewFont(int fontSize)
{
    // Only the point size changes; the family and style of the label's font stay.
    QFont font = m_previewLabel->font();
    font.setPointSize(fontSize);
    m_previewLabel->setFont(font);
}
