#pragma once
#include <QDialog>
#include <QList>
#include <QPicture>
#include <functional>

class QPushButton;
class QScrollBar;
class QWidget;

// The page preview: shows the pages of a previewed report one at a time, with buttons to the
// first, previous, next and last page and two scroll bars that move the page in the window.
// The output object loads it, adds and draws the pages and shows it modally; closing it ends the
// report run. The window draws nothing itself.
class frmPreview : public QDialog {
    Q_OBJECT
public:
    explicit frmPreview(QWidget *parent = nullptr);

    // Adds a page (hidden, at the place of page 0) and returns its index.
    int LoadPage();
    // Gives a page its size in twips.
    void SizePage(int index, int widthTwips, int heightTwips);
    // Where the pages' drawings come from, in twips, by page index. A page asks for its drawing
    // when it is painted and lets it go when another page is shown: a long report is not held
    // as thousands of pictures.
    using PagePictures = std::function<QPicture(int index)>;
    void SetPagePictures(PagePictures pictures);

    int PageCount() const { return int(m_pages.size()); }
    int CurrentPage() const { return m_currentPage; }
    QWidget *Page(int index) const;

    void ShowPageCaption();
    void HideAllPages();

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void btnFirst_Click();
    void btnPreviuos_Click();
    void btnNext_Click();
    void btnLast_Click();
    void HSB_Change(int value);
    void VSB_Change(int value);

private:
    void showPage(int index);

    QWidget *m_frame = nullptr;
    QScrollBar *m_vsb = nullptr;
    QScrollBar *m_hsb = nullptr;
    QList<QWidget *> m_pages;
    PagePictures m_pictures;
    int m_currentPage = 0;
    int m_lastShownPage = 0;
};
