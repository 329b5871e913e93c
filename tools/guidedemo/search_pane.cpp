/*
 * Creates a CListCtrlView by its runtime class, with the document handed over in the create
 * context.
 */
#include "app/screens/guide/views/list_ctrl_view.h"
#include "platform/framework/doc_view.h"

CView* MakeSearchPane(CDocument* doc, CWnd* parent, const RECT& r, UINT id) {
  CCreateContext context;
  context.m_pNewViewClass = RUNTIME_CLASS(CListCtrlView);
  context.m_pCurrentDoc = doc;
  return fw::CreateView(&context, parent, id, r);
}
