#pragma once

#include <QDialog>

class QLabel;
class QSpinBox;

// Picks the interface font size (8 to 20 points) with a live preview.
class FontSizeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FontSizeDialog(int pointSize, QWidget* parent = nullptr);

    // The size chosen; read once the dialog was accepted.
    int selectedFontSize() const;

public slots:
    void updatePreviewFont(int fontSize);

private:
    QSpinBox* m_sizeSpinBox = nullptr;
    QLabel* m_previewLabel = nullptr;
};
