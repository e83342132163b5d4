#pragma once

#include <QMdiSubWindow>
#include <memory>

class CSkirmaDoc;
class QFont;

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

private:
    std::shared_ptr<CSkirmaDoc> document_;
};
