/*
 * Turns the shared experiment's stored counts into figures and renders them as plain words, JSON,
 * an SVG chart and an HTML page. One function reads the store and builds the chart's path of
 * points; a cache then hands the same constant copy to concurrent requests, and the renderers work
 * from that copy without touching the store. The JSON and the page share their wording, and the
 * page's script later refreshes the page from the JSON, so element ids and JSON keys have to
 * change together. Zero games is a case of its own, since the hit rate divides by the number of
 * games.
 */
#include "server/results.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "services/record/chance.h"
#include "services/record/chance_words.h"
#include "services/record/evidence.h"
#include "services/record/summary.h"

namespace server {
namespace {

// The chart's points: about this many, evenly spread.
constexpr int64_t chart_columns = 500;

// The single quote passes through unchanged, so the result suits element text and double-quoted
// attributes but not single-quoted ones.
std::string escaped_html(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

// The format must take exactly one double. A text longer than 47 characters is cut, since the
// buffer also holds the ending null.
std::string number_text(double number, const char* format = "%.1f") {
  char text[48];
  std::snprintf(text, sizeof text, format, number);
  return text;
}

}  // namespace

// The head is read first and its game count bounds the path, so games committed during the later
// reads do not carry the chart past the totals shown beside it.
ResultsFigures read_results_figures(Store& store) {
  ResultsFigures figures;
  figures.head = store.head();
  figures.players = store.players();
  figures.sessions = store.session_totals();
  const int64_t games = figures.head.counts.games;
  const auto add_point = [&figures](WinsAt point) {
    figures.path.push_back({point, record::chance_band(point.games)});
  };
  // The path starts at 0 games even when nothing has been played, so it has at least one point.
  add_point({0, 0});
  if (games > 0) {
    // The step is rounded up to keep the path near chart_columns points: 1200 games give (1200 +
    // 499) / 500 = 3, while 500 games or fewer give 1.
    const int64_t every = std::max<int64_t>(1, (games + chart_columns - 1) / chart_columns);
    // The total is added afterwards from the head, so the path ends there whether or not the step
    // divides it. A point at the total is dropped here so that it does not appear twice.
    for (const WinsAt& point : store.wins_every(every, games))
      if (point.games < games) add_point(point);
    add_point({games, figures.head.counts.wins});
  }
  return figures;
}

std::shared_ptr<const ResultsFigures> ResultsCache::figures(Store& store) {
  // The lock is held through the read, so requests that arrive together wait for one read and then
  // share its result instead of each asking the database.
  const std::scoped_lock lock(mutex_);
  const auto now = std::chrono::steady_clock::now();
  if (!figures_ || now - read_at_ >= std::chrono::seconds(1)) {
    // A new object replaces the old one rather than changing it, so a response still using the
    // earlier figures keeps them through its own pointer. If the read throws, neither the figures
    // nor their time changes, and the next call tries again.
    figures_ = std::make_shared<const ResultsFigures>(read_results_figures(store));
    read_at_ = now;
  }
  return figures_;
}

namespace {

// The counts are passed by position, so their order here has to follow that of record::GameCounts.
record::GameCounts summary_counts(const GameCounts& counts) {
  return {counts.games, counts.wins, counts.up_games, counts.up_wins};
}

// "12 sessions declared: 9 complete; 3 given up or still in play, with 14
// games unplayed".
std::string sessions_words(const SessionTotals& sessions) {
  std::string text = record::counted(sessions.declared, "session", "sessions") + " declared";
  // With nothing declared the sentence stops here, as a split into complete and open sessions
  // would say nothing.
  if (sessions.declared == 0) return text;
  text += ": " + record::grouped(sessions.complete) + " complete";
  const int64_t open = sessions.declared - sessions.complete;
  if (open > 0)
    text += "; " + record::grouped(open) + " given up or still in play, with " +
            record::counted(sessions.unplayed, "game", "games") + " unplayed";
  return text;
}

}  // namespace

std::string pooled_result_words(const ResultsFigures& figures) {
  const GameCounts& counts = figures.head.counts;
  // Returning here keeps zero games away from the result lines below.
  if (counts.games == 0) return "No game has been played in the shared experiment yet.\n";
  std::string text =
      record::plain_result_line("In the shared experiment, players won", counts.wins, counts.games);
  text += "The result: every game of every player (" +
          record::counted(figures.players, "player", "players") + "; " +
          sessions_words(figures.sessions) + "):\n";
  return text + record::result_lines(summary_counts(counts), "  ");
}

std::string player_result_words(const GameCounts& counts) {
  if (counts.games == 0) return "You have played no game in the shared experiment yet.\n";
  return record::plain_result_line("In the shared experiment you won", counts.wins, counts.games) +
         record::result_lines(summary_counts(counts), "  ");
}

// The figures of `counts`: the hit rate and its interval, z, and the
// verdict's evidence.
void add_figures(nlohmann::json& into, const GameCounts& counts) {
  // Without games these keys are left out altogether, so readers of the JSON must expect them to
  // be absent. Going on would divide zero by zero for the hit rate; with 55 wins in 100 games it
  // is 0.55.
  if (counts.games == 0) return;
  const record::Interval interval = record::hit_rate_interval(counts.wins, counts.games);
  const double log_evidence = record::log_evidence(counts.wins, counts.games);
  into["hit_rate"] = static_cast<double>(counts.wins) / static_cast<double>(counts.games);
  into["interval"] = {interval.low, interval.high};
  into["z"] = record::z_score(counts.wins, counts.games);
  // The evidence goes out twice from one computed value: as text for people and as its logarithm
  // for programs.
  into["evidence"] = record::evidence_text(log_evidence);
  into["log_evidence"] = log_evidence;
  into["unusual"] = record::evidence_is_unusual(counts.wins, counts.games);
}

std::string results_json(const ResultsFigures& figures, const std::optional<GameCounts>& player) {
  using nlohmann::json;
  const LogHead& head = figures.head;
  const GameCounts& counts = head.counts;
  // The script in results_script reads summary, players, log.games and log.head_hash by these
  // names, so renaming one here stops that part of the page from updating.
  json result{{"games", counts.games},
              {"wins", counts.wins},
              {"up_games", counts.up_games},
              {"up_wins", counts.up_wins},
              {"players", figures.players},
              {"summary", pooled_result_words(figures)},
              {"log", {{"games", counts.games}, {"head_hash", head.hash}}},
              {"sessions",
               {{"declared", figures.sessions.declared},
                {"complete", figures.sessions.complete},
                {"unplayed_games", figures.sessions.unplayed}}}};
  add_figures(result, counts);
  // Each point is an array of four numbers rather than an object, which keeps the names from being
  // repeated some 500 times. Their order must match "columns" below.
  json path = json::array();
  for (const auto& [point, band] : figures.path)
    path.push_back({point.games, point.wins, band.low, band.high});
  result["path"] = {{"columns", {"games", "wins", "band_low", "band_high"}}, {"points", path}};
  // The "player" key exists only when a player was asked for. One with no games still gets the
  // counts and the summary, but none of the keys that add_figures writes.
  if (player) {
    nlohmann::json& own = result["player"];
    own = {{"games", player->games},
           {"wins", player->wins},
           {"up_games", player->up_games},
           {"up_wins", player->up_wins},
           {"summary", player_result_words(*player)}};
    add_figures(own, *player);
  }
  return result.dump();
}

std::string results_svg(const ResultsFigures& figures) {
  constexpr double width = 640, height = 320, left = 56, right = 12, top = 12, bottom = 40;
  // At least 1, because x divides by it; the label under the axis still shows the true count.
  const int64_t games = std::max<int64_t>(1, figures.head.counts.games);
  // The scale never shrinks below 4 wins either way, so the first few games do not fill the whole
  // height and y does not divide by zero. Every point and both band edges then widen it as needed.
  double most = 4;
  for (const auto& [point, band] : figures.path) {
    const double half = static_cast<double>(point.games) / 2;
    most = std::max({most, std::abs(static_cast<double>(point.wins) - half),
                     std::abs(static_cast<double>(band.high) - half),
                     std::abs(static_cast<double>(band.low) - half)});
  }
  // A tenth of headroom keeps the furthest point off the edge of the plot. The axis labels divide
  // by 1.1 again to name the value before it was added.
  most *= 1.1;
  // Maps 0 games to 56.0, the left margin, and the total to 628.0, which is 640 less the right
  // margin.
  const auto x = [&](int64_t n) {
    return number_text(left + (width - left - right) * static_cast<double>(n) /
                                  static_cast<double>(games));
  };
  // SVG's y grows downwards, so the deviation is subtracted: 0 lands in the middle at 12 + 268 *
  // 0.5 = 146.0, +most at 12.0 and -most at 280.0.
  const auto y = [&](double deviation) {
    return number_text(top + (height - top - bottom) * (0.5 - deviation / (2 * most)));
  };
  std::string band_high, band_low, path;
  for (const auto& [point, band] : figures.path) {
    const double half = static_cast<double>(point.games) / 2;
    band_high += x(point.games) + "," + y(static_cast<double>(band.high) - half) + " ";
    // The lower edge is built back to front. The polygon runs along the upper edge from left to
    // right and must return along the lower one from right to left, or its outline would cross
    // itself.
    band_low.insert(0, x(point.games) + "," + y(static_cast<double>(band.low) - half) + " ");
    // What is drawn is wins less half the games: 58 wins in 100 games is plotted at +8.
    path += x(point.games) + "," + y(static_cast<double>(point.wins) - half) + " ";
  }
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 640 320\" width=\"640\" "
      "height=\"320\" font-family=\"sans-serif\" font-size=\"12\">\n"
      "<rect width=\"640\" height=\"320\" fill=\"#fff\"/>\n"
      "<polygon points=\"" +
      band_high + band_low +
      "\" fill=\"#dde6f2\"/>\n"
      "<line x1=\"" +
      x(0) + "\" y1=\"" + y(0) + "\" x2=\"" + x(games) + "\" y2=\"" + y(0) +
      "\" stroke=\"#888\"/>\n"
      "<polyline points=\"" +
      path +
      "\" fill=\"none\" stroke=\"#1f4e9c\" stroke-width=\"1.5\"/>\n"
      "<text x=\"" +
      x(0) + "\" y=\"" + number_text(height - 12) +
      "\">0</text>\n"
      "<text x=\"" +
      x(games) + "\" y=\"" + number_text(height - 12) + "\" text-anchor=\"end\">" +
      record::counted(figures.head.counts.games, "game", "games") +
      "</text>\n"
      "<text x=\"" +
      number_text(left - 6) + "\" y=\"" + y(most / 1.1) + "\" text-anchor=\"end\">+" +
      number_text(most / 1.1, "%.0f") +
      "</text>\n"
      "<text x=\"" +
      number_text(left - 6) + "\" y=\"" + y(-most / 1.1) + "\" text-anchor=\"end\">-" +
      number_text(most / 1.1, "%.0f") +
      "</text>\n"
      "<text transform=\"translate(14 " +
      number_text((height - bottom) / 2) +
      ") rotate(-90)\" text-anchor=\"middle\">wins above or below half</text>\n"
      "</svg>\n";
  return svg;
}

// The ids players, summary, chart and log are the ones the script looks up. In the log paragraph
// the text before the code element must stay its first child, because the script overwrites that
// node. Style and script are linked, not inline, since the Content-Security-Policy sent with the
// page allows them from this server only.
std::string results_html(const ResultsFigures& figures) {
  const LogHead& head = figures.head;
  return "<!doctype html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Mind-Nudge: the shared experiment</title>\n"
         "<link rel=\"stylesheet\" href=\"/results.css\">\n"
         "<script src=\"/results.js\" defer></script>\n</head>\n<body>\n<main>\n"
         "<h1>Mind-Nudge: the shared experiment</h1>\n"
         "<p>Every game of every player, pooled. Each game's walk was drawn by this server and "
         "logged before it was shown, so no game can be stopped, re-rolled or left out.</p>\n"
         "<p id=\"players\">" +
         record::counted(figures.players, "player", "players") + ".</p>\n<pre id=\"summary\">" +
         escaped_html(pooled_result_words(figures)) +
         "</pre>\n"
         "<p><img id=\"chart\" src=\"/results.svg?games=" +
         std::to_string(head.counts.games) +
         "\" alt=\"Wins above or below half against games played, with the band that holds at "
         "least 95% "
         "of guessers\" width=\"640\" height=\"320\"></p>\n"
         "<p>The shaded band holds at least 95% of guessers at each number of games.</p>\n"
         "<h2>The log</h2>\n<p id=\"log\">Games in the log: " +
         record::grouped(head.counts.games) + "; head hash: <code>" + escaped_html(head.hash) +
         "</code></p>\n"
         "<p>Every game, player ids hashed: <a href=\"/games.csv\">games.csv</a>; these figures: "
         "<a href=\"/results.json\">results.json</a>. Each row's hash covers the row and the one "
         "before it, so a copy of games.csv whose last hash appears at the same row of a later "
         "copy is unchanged in the later one.</p>\n"
         "<p><a href=\"/\">Play</a></p>\n</main>\n</body>\n</html>\n";
}

// Every five seconds, while the page is visible, the script fetches the JSON and writes it in with
// textContent, so nothing in it is parsed as markup. The chart's address carries the game count
// and changes only when the count does, which makes the browser load a new picture just then. A
// failed fetch leaves the page as it was.
std::string_view results_script() {
  // The raw string ends at the first closing parenthesis followed by a double quote, so the script
  // keeps to single quotes.
  return R"(// Keeps the figures of /results up to date as games arrive.
'use strict';
async function refresh() {
  try {
    const answer = await fetch('/results.json', {cache: 'no-store'});
    if (!answer.ok) return;
    const result = await answer.json();
    document.getElementById('summary').textContent = result.summary;
    document.getElementById('players').textContent =
        result.players === 1 ? '1 player.' : result.players.toLocaleString('en') + ' players.';
    const log = document.getElementById('log');
    log.firstChild.textContent = 'Games in the log: ' + result.log.games.toLocaleString('en') + '; head hash: ';
    log.querySelector('code').textContent = result.log.head_hash;
    const chart = document.getElementById('chart');
    const source = '/results.svg?games=' + result.log.games;
    if (!chart.src.endsWith(source)) chart.src = source;
  } catch (error) {
    // The server is away for now; the next look tries again.
  }
}
setInterval(() => { if (!document.hidden) refresh(); }, 5000);
)";
}

// The summary keeps its line breaks but may wrap on narrow screens, and the head hash may break
// anywhere, since as one long word it would otherwise widen the page.
std::string_view results_style() {
  return R"(body { font-family: sans-serif; margin: 0; color: #111; background: #fafafa; }
main { max-width: 46rem; margin: 0 auto; padding: 1rem; }
pre { white-space: pre-wrap; font-size: 0.95rem; background: #fff; padding: 0.75rem; border: 1px solid #ddd; }
img { max-width: 100%; height: auto; border: 1px solid #ddd; }
code { word-break: break-all; }
)";
}

}  // namespace server
