#pragma once

#include <QMdiSubWindow>
#include <QStringList>
#include <memory>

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

protected:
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
