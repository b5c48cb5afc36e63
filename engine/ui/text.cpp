// Rich-text parsing and line layout of text labels.
#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"

// Turns a label's string into lines of plain and bold runs and draws them one row per line. Draw
// works out the box and font size on screen and asks LinesFor for the lines, which parses and
// wraps again only when its inputs differ from those of the last layout. Wrapping measures text
// with the renderer, so width and size must be in the same units. PlainText uses the same parser
// but leaves out the wrapping.
std::vector<std::vector<TextRun>> Text::ParseLines(std::string_view text, bool richText, bool bold) {
  std::vector<std::vector<TextRun>> lines(1);
  int depth = 0;
  auto append = [&](std::string_view piece) {
    if (piece.empty()) return;
    bool b = bold || depth > 0;
    auto& line = lines.back();
    // Joins neighbours of equal style, so "a<b></b>b" becomes the single run "ab" and can still be
    // wrapped, which lines of several runs can't.
    if (!line.empty() && line.back().bold == b)
      line.back().text.append(piece);
    else
      line.push_back({std::string(piece), b});
  };
  size_t i = 0, start = 0;
  // Text from start to i is pending and is flushed before depth changes, so it gets the style in
  // force ahead of the tag. In "a<b>b</b>" the "a" is flushed plain at i = 1 and the "b" bold at i
  // = 5. A newline leaves depth alone, so bold carries over to the next line.
  while (i < text.size()) {
    if (text[i] == '\n') {
      append(text.substr(start, i - start));
      lines.emplace_back();
      start = ++i;
    } else if (richText && text.compare(i, 3, "<b>") == 0) {
      append(text.substr(start, i - start));
      ++depth;
      start = i += 3;
    } else if (richText && depth > 0 && text.compare(i, 4, "</b>") == 0) {
      append(text.substr(start, i - start));
      --depth;
      start = i += 4;
    } else {
      ++i;
    }
  }
  append(text.substr(start));
  return lines;
}

std::string Text::PlainText() const {
  std::string out;
  auto lines = ParseLines(text, richText, bold);
  for (size_t l = 0; l < lines.size(); ++l) {
    if (l) out += '\n';
    for (auto& run : lines[l]) out += run.text;
  }
  return out;
}

namespace {
// Greedy word wrap of the single-style lines; lines with several runs are left as they are.
std::vector<std::vector<TextRun>> Wrapped(std::vector<std::vector<TextRun>> lines, float width, float size,
                                          Renderer& renderer) {
  std::vector<std::vector<TextRun>> out;
  for (auto& line : lines) {
    // Lines without runs also pass through here, which keeps blank rows and guards the access to
    // line[0].
    if (line.size() != 1 || renderer.MeasureText(line[0].text, size, line[0].bold).x <= width) {
      out.push_back(std::move(line));
      continue;
    }
    const TextRun run = line[0];
    std::string current;
    size_t start = 0;
    // The <= admits one more, empty word when the text ends in a space, which keeps that space.
    while (start <= run.text.size()) {
      size_t end = run.text.find(' ', start);
      if (end == std::string::npos) end = run.text.size();
      const std::string word = run.text.substr(start, end - start);
      const std::string tried = current.empty() ? word : current + " " + word;
      // At 10 units a letter or space and a width of 50, "aa bb" fits but "aa bb cc" needs 80, so
      // "cc" starts the next line and the space between is dropped. The check for an empty current
      // lets a word that is too wide stand alone.
      if (!current.empty() && renderer.MeasureText(tried, size, run.bold).x > width) {
        out.push_back({{current, run.bold}});
        current = word;
      } else {
        current = tried;
      }
      start = end + 1;
    }
    if (!current.empty()) out.push_back({{current, run.bold}});
  }
  return out;
}
}  // namespace

// The returned reference points into layout_ and holds only until the next call lays the text
// again. The renderer is part of the comparison because the wrapping rests on its measurements.
const std::vector<std::vector<TextRun>>& Text::LinesFor(Renderer& renderer, float width, float size) {
  Layout& l = layout_;
  // The width and size only matter to wrapping.
  const bool same = l.renderer == &renderer && l.text == text && l.richText == richText && l.bold == bold &&
                    l.wrap == wrap && (!wrap || (l.width == width && l.size == size));
  if (same) return l.lines;
  l.lines = ParseLines(text, richText, bold);
  if (wrap) l.lines = Wrapped(std::move(l.lines), width, size, renderer);
  l.text = text;
  l.richText = richText;
  l.bold = bold;
  l.wrap = wrap;
  l.width = width;
  l.size = size;
  l.renderer = &renderer;
  return l.lines;
}

void Text::Draw(Renderer& renderer, const DrawContext& context) {
  RectTransform* rt = rectTransform();
  if (!rt || text.empty()) return;
  Rect box = PlaceOnScreen(transform(), rt->rect(), context).rect;
  float size = fontSize * ScreenScaleOf(transform(), context);
  if (size <= 0) return;
  const auto& lines = LinesFor(renderer, box.width, size);
  float total = size * static_cast<float>(lines.size());
  int v = VerticalOf(alignment), h = HorizontalOf(alignment);
  // y runs upwards, so top is the upper edge of the first row. Two rows of 20 centred in a box
  // from 0 to 100 give (100 + 40) / 2 = 70, and the rows start at 50 and 30.
  float top = v == 2 ? box.y + box.height : v == 1 ? box.y + (box.height + total) * 0.5f : box.y + total;
  TextStyle style;
  style.size = size;
  style.color = DrawColor(context);
  for (size_t l = 0; l < lines.size(); ++l) {
    const auto& runs = lines[l];
    float y = top - size * static_cast<float>(l + 1);
    if (runs.size() == 1) {
      // One run: the backend aligns it across the whole line.
      style.bold = runs[0].bold;
      style.alignment = static_cast<TextAnchor>(3 + h);
      renderer.DrawText(runs[0].text, {box.x, y, box.width, size}, style);
      continue;
    }
    // Lines of several runs are placed by hand; a line without runs draws nothing but still takes
    // up its row.
    widths_.clear();
    float width = 0;
    for (auto& run : runs) {
      widths_.push_back(renderer.MeasureText(run.text, size, run.bold).x);
      width += widths_.back();
    }
    // h moves the line by none, half or all of the free width: a line of 80 in a box of 200 starts
    // 0, 60 or 120 in.
    float x = box.x + (box.width - width) * 0.5f * static_cast<float>(h);
    style.alignment = TextAnchor::MiddleLeft;
    for (size_t r = 0; r < runs.size(); ++r) {
      style.bold = runs[r].bold;
      renderer.DrawText(runs[r].text, {x, y, widths_[r], size}, style);
      x += widths_[r];
    }
  }
}
