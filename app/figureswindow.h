#pragma once

#include <QMdiSubWindow>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

#include "app/printout.h"

class CSkirmaDoc;
class QBoxLayout;
class QComboBox;
class QFont;
class QTableWidget;

// A window of figures of a document, beside its panes in the main window's area. The
// document's commands act while it is active, and it closes with the document's last
// document window.
class CFiguresWindow : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit CFiguresWindow(std::shared_ptr<CSkirmaDoc> document);
    ~CFiguresWindow() override;

    CSkirmaDoc& Document() const { return *document_; }
    std::shared_ptr<CSkirmaDoc> SharedDocument() const { return document_; }

    // Texts and charts in the display font.
    virtual void SetDisplayFont(const QFont& font) = 0;

    // File > Save and Save As while the window is active: the document's, unless the
    // window has a file of its own.
    virtual void OnFileSave();
    virtual void OnFileSaveAs();
    // Whether Save As writes the window's CSV rather than the battle.
    virtual bool SavesCsv() const { return false; }

    // Edit > Copy while the window is active: its table as tab-separated text.
    virtual bool CanCopy() const { return false; }
    virtual QString TabSeparatedText() const { return {}; }

    // File > Print while the window is active: what it shows, under its title.
    CPrintout Printout() const;

protected:
    // What the window shows, added to its printout.
    virtual void FillPrintout(CPrintout& printout) const = 0;
    // The figures of the first form of the widget, a line of a label and its value each.
    static QString FormText(const QWidget& widget);
    // The title: the document's, with its modified mark, then what the window shows;
    // it follows the document's title.
    void SetSubject(const QString& subject);
    // The window shows the content in a scroll area that wants the content's whole
    // size: a window too small for it scrolls instead of cutting a row.
    void SetContent(QWidget* content);
    // A "Group:" row added to the layout: the list of groups whose figures are shown.
    static QComboBox* AddGroupChoice(QBoxLayout* layout);
    // A table row of a name and its figures, the figures aligned right.
    static void SetNamedRow(QTableWidget* table, int row, const QStringList& cells);

private:
    void ShowTitle();

    std::shared_ptr<CSkirmaDoc> document_;
    QString subject_;
};

// A window of figures that File > Save and Save As write as CSV to a file of its own,
// proposed beside the battle file, named after it with the window's suffix.
class CCsvFiguresWindow : public CFiguresWindow {
    Q_OBJECT
public:
    struct CsvTexts {
        QString saveAsTitle; // of the file dialog
        QString failure;     // the message when the file cannot be written, %1 its path
        QString suffix;      // after the battle's name: "-sweep.csv"
    };

    CCsvFiguresWindow(std::shared_ptr<CSkirmaDoc> document, CsvTexts texts);

    void OnFileSave() override;
    void OnFileSaveAs() override;
    // Writes the CSV to the path as a save does; a message tells when it cannot.
    bool SaveCsv(const QString& path);

protected:
    virtual bool WriteCsv(std::FILE* out) const = 0;

private:
    CsvTexts texts_;
    QString path_; // where the CSV was saved last
};
