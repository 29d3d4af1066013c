#include "document/figure_drawing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovril {

namespace {

constexpr TextStyle title_style{Face::Bold, 10.5, {}};
constexpr TextStyle tick_style{Face::Sans, 8, {0.15, 0.15, 0.15}};
constexpr TextStyle legend_style{Face::Sans, 8, {}};
constexpr Colour grid_colour{0.86, 0.86, 0.86};
constexpr double legend_row = 12;  // pt
constexpr double dash[] = {5, 3};  // pt on, off

void set_colour(cairo_t* c, const Colour& colour) { cairo_set_source_rgb(c, colour.red, colour.green, colour.blue); }

// The four shapes of marked points, in the order the figure lists them.
void marker_path(cairo_t* c, int index, double x, double y) {
  constexpr double r = 3.6;
  switch (index % 4) {
    case 0:
      cairo_new_sub_path(c);
      cairo_arc(c, x, y, r, 0, 2 * std::numbers::pi);
      break;
    case 1:
      cairo_rectangle(c, x - r * 0.85, y - r * 0.85, r * 1.7, r * 1.7);
      break;
    case 2:
      cairo_move_to(c, x, y - r * 1.2), cairo_line_to(c, x + r * 1.2, y), cairo_line_to(c, x, y + r * 1.2);
      cairo_line_to(c, x - r * 1.2, y), cairo_close_path(c);
      break;
    default:
      cairo_move_to(c, x, y - r * 1.2), cairo_line_to(c, x + r * 1.1, y + r * 0.8);
      cairo_line_to(c, x - r * 1.1, y + r * 0.8), cairo_close_path(c);
  }
}

void draw_marker(cairo_t* c, int index, const Colour& colour, double x, double y) {
  marker_path(c, index, x, y);
  set_colour(c, colour);
  cairo_fill_preserve(c);
  cairo_set_source_rgb(c, 0, 0, 0);
  cairo_set_line_width(c, 0.7);
  cairo_stroke(c);
}

// The legend's entries as they are drawn: a line, a dashed line or a shape.
struct Entry {
  enum Kind { Line, Dashed, Shape } kind;
  const std::string* label;
  Colour colour;
  int shape = 0;
};

std::vector<Entry> legend_of(const Figure& f) {
  std::vector<Entry> entries;
  for (const Series& s : f.series) entries.push_back({Entry::Line, &s.label, s.colour});
  for (const Level& l : f.levels) entries.push_back({Entry::Dashed, &l.label, l.colour});
  for (std::size_t k = 0; k < f.markers.size(); ++k)
    entries.push_back({Entry::Shape, &f.markers[k].label, f.markers[k].colour, static_cast<int>(k)});
  return entries;
}

constexpr double sample = 22;  // pt, the line or shape before an entry's text

class Drawing {
 public:
  Drawing(cairo_t* c, const PageFonts& fonts, const Figure& f, const Box& box)
      : c_(c), fonts_(fonts), f_(f), scales_(figure_scales(f)), entries_(legend_of(f)) {
    const double y_labels = widest(scales_.y.labels());
    const double y2_labels = f.two_axes() ? widest(scales_.y2.labels()) : 0;
    left_ = box.x + 16 + y_labels + 6;
    right_ = box.x + box.width - (f.two_axes() ? 16 + y2_labels + 6 : 12);
    double entry = 0;
    for (const Entry& e : entries_) entry = std::max(entry, sample + fonts_.width(c_, legend_style, *e.label) + 14);
    columns_ = std::clamp(static_cast<int>((right_ - left_) / std::max(entry, 1.0)), 1, 3);
    column_width_ = (right_ - left_) / columns_;
    const int rows = (static_cast<int>(entries_.size()) + columns_ - 1) / columns_;
    top_ = box.y + 24;
    bottom_ = box.y + box.height - rows * legend_row - 36;
    title_y_ = box.y + 12;
    box_x_ = box.x;
  }

  void draw() {
    fonts_.draw(c_, title_style, box_x_, title_y_, f_.title);
    grid();
    cairo_save(c_);
    cairo_rectangle(c_, left_, top_, right_ - left_, bottom_ - top_);
    cairo_clip(c_);
    for (const Level& l : f_.levels) level(l);
    for (const Series& s : f_.series) series(s);
    cairo_restore(c_);
    for (std::size_t k = 0; k < f_.markers.size(); ++k) {
      const Marker& m = f_.markers[k];
      draw_marker(c_, static_cast<int>(k), m.colour, sx(m.at.x), sy(m.at.y, m.side));
    }
    axes();
    legend();
  }

 private:
  double widest(const std::vector<std::string>& labels) const {
    double w = 0;
    for (const std::string& l : labels) w = std::max(w, fonts_.width(c_, tick_style, l));
    return w;
  }
  double sx(double v) const { return left_ + (v - scales_.x.low) / (scales_.x.high - scales_.x.low) * (right_ - left_); }
  double sy(double v, Side side) const {
    const AxisScale& s = side == Side::Right ? scales_.y2 : scales_.y;
    return bottom_ - (v - s.low) / (s.high - s.low) * (bottom_ - top_);
  }

  void stroke_line(double x1, double y1, double x2, double y2) {
    cairo_move_to(c_, x1, y1);
    cairo_line_to(c_, x2, y2);
    cairo_stroke(c_);
  }

  void grid() {
    set_colour(c_, grid_colour);
    cairo_set_line_width(c_, 0.5);
    for (const double t : scales_.x.ticks()) stroke_line(sx(t), top_, sx(t), bottom_);
    for (const double t : scales_.y.ticks()) stroke_line(left_, sy(t, Side::Left), right_, sy(t, Side::Left));
  }

  void level(const Level& l) {
    set_colour(c_, l.colour);
    cairo_set_line_width(c_, 1.1);
    cairo_set_dash(c_, dash, 2, 0);
    if (l.vertical) stroke_line(sx(l.value), top_, sx(l.value), bottom_);
    else stroke_line(left_, sy(l.value, l.side), right_, sy(l.value, l.side));
    cairo_set_dash(c_, nullptr, 0, 0);
  }

  void series(const Series& s) {
    if (s.points.empty()) return;
    set_colour(c_, s.colour);
    cairo_set_line_width(c_, 1.5);
    cairo_set_line_join(c_, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(c_, sx(s.points.front().x), sy(s.points.front().y, s.side));
    for (const Point& p : s.points) cairo_line_to(c_, sx(p.x), sy(p.y, s.side));
    cairo_stroke(c_);
    if (!s.dots) return;
    for (const Point& p : s.points) {
      cairo_new_sub_path(c_);
      cairo_arc(c_, sx(p.x), sy(p.y, s.side), 2.6, 0, 2 * std::numbers::pi);
    }
    cairo_fill(c_);
  }

  // The frame, the ticks outside it with their labels, and the titles; with
  // two axes each vertical title in the colour of its first curve.
  void axes() {
    cairo_set_source_rgb(c_, 0, 0, 0);
    cairo_set_line_width(c_, 0.8);
    cairo_rectangle(c_, left_, top_, right_ - left_, bottom_ - top_);
    cairo_stroke(c_);
    const std::vector<double> xt = scales_.x.ticks();
    const std::vector<std::string> xl = scales_.x.labels();
    for (std::size_t k = 0; k < xt.size(); ++k) {
      cairo_set_source_rgb(c_, 0, 0, 0);
      stroke_line(sx(xt[k]), bottom_, sx(xt[k]), bottom_ + 3);
      fonts_.draw(c_, tick_style, sx(xt[k]), bottom_ + 12, xl[k], Align::Centre);
    }
    vertical_ticks(scales_.y, Side::Left);
    if (f_.two_axes()) vertical_ticks(scales_.y2, Side::Right);
    fonts_.draw(c_, TextStyle{Face::Sans, 8.5, {}}, (left_ + right_) / 2, bottom_ + 25, f_.x_title, Align::Centre);
    vertical_title(f_.y_title, Side::Left);
    if (f_.two_axes()) vertical_title(f_.y2_title, Side::Right);
  }

  void vertical_ticks(const AxisScale& scale, Side side) {
    const std::vector<double> ticks = scale.ticks();
    const std::vector<std::string> labels = scale.labels();
    const double edge = side == Side::Left ? left_ : right_;
    const double out = side == Side::Left ? -1 : 1;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      const double y = sy(ticks[k], side);
      cairo_set_source_rgb(c_, 0, 0, 0);
      cairo_set_line_width(c_, 0.8);
      stroke_line(edge, y, edge + 3 * out, y);
      fonts_.draw(c_, tick_style, edge + 5 * out, y + 2.8, labels[k], side == Side::Left ? Align::Right : Align::Left);
    }
  }

  void vertical_title(const std::string& title, Side side) {
    Colour colour{};
    if (f_.two_axes())
      for (const Series& s : f_.series)
        if (s.side == side) {
          colour = s.colour;
          break;
        }
    const double label_room = widest((side == Side::Left ? scales_.y : scales_.y2).labels()) + 6;
    const double x = side == Side::Left ? left_ - label_room - 6 : right_ + label_room + 12;
    cairo_save(c_);
    cairo_translate(c_, x, (top_ + bottom_) / 2);
    cairo_rotate(c_, -std::numbers::pi / 2);
    fonts_.draw(c_, TextStyle{Face::Sans, 8.5, colour}, 0, 0, title, Align::Centre);
    cairo_restore(c_);
  }

  void legend() {
    const double first_row = bottom_ + 40;
    for (std::size_t k = 0; k < entries_.size(); ++k) {
      const Entry& e = entries_[k];
      const double x = left_ + static_cast<double>(k % static_cast<std::size_t>(columns_)) * column_width_;
      const double y = first_row + static_cast<double>(k / static_cast<std::size_t>(columns_)) * legend_row;
      if (e.kind == Entry::Shape) {
        draw_marker(c_, e.shape, e.colour, x + sample / 2 - 2, y - 3);
      } else {
        set_colour(c_, e.colour);
        cairo_set_line_width(c_, e.kind == Entry::Dashed ? 1.1 : 1.5);
        if (e.kind == Entry::Dashed) cairo_set_dash(c_, dash, 2, 0);
        stroke_line(x, y - 3, x + sample - 4, y - 3);
        cairo_set_dash(c_, nullptr, 0, 0);
      }
      fonts_.draw(c_, legend_style, x + sample, y, *e.label);
    }
  }

  cairo_t* c_;
  const PageFonts& fonts_;
  const Figure& f_;
  FigureScales scales_;
  std::vector<Entry> entries_;
  double left_ = 0, right_ = 0, top_ = 0, bottom_ = 0, title_y_ = 0, box_x_ = 0;
  int columns_ = 1;
  double column_width_ = 0;
};

}  // namespace

void draw_figure(cairo_t* context, const PageFonts& fonts, const Figure& figure, const Box& box) {
  cairo_save(context);
  Drawing(context, fonts, figure, box).draw();
  cairo_restore(context);
}

}  // namespace kovril
