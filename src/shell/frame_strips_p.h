#pragma once

// The two painted strips of the frame: the status line along the bottom and the toolbar
// along the top. They paint the frame's state through the drawing context and hand the
// mouse to the frame.

#include <QWidget>

namespace shell {

class TStatusFrame;
class TToolbarFrame;

class TStatusStrip : public QWidget {
  Q_OBJECT

public:
  explicit TStatusStrip(TStatusFrame* frame);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  TStatusFrame* m_frame;
};

class TToolbarStrip : public QWidget {
  Q_OBJECT

public:
  explicit TToolbarStrip(TToolbarFrame* frame);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

private:
  TToolbarFrame* m_frame;
};

}  // namespace shell
