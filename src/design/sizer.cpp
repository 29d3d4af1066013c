#include "design/sizer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numeric>

namespace kovril::design {

namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

bool releases_pass(const Evaluation& e) {
  return std::all_of(e.criteria.begin(), e.criteria.end(),
                     [](const CriterionResult& c) { return c.name != "release" || c.passed; });
}

const CriterionResult* first_failed(const Evaluation& e, bool releases_only) {
  for (const CriterionResult& c : e.criteria)
    if (!c.passed && (!releases_only || c.name == "release")) return &c;
  return nullptr;
}

// What a failed criterion found against what it is held to.
std::string shortfall(const CriterionResult& c) {
  const int decimals = c.unit == "h" ? 1 : 2;
  const std::string found = fixed(c.value, decimals) + " " + c.unit, limit = fixed(c.limit, decimals) + " " + c.unit;
  if (c.name == "freeboard") return found + ", required " + limit;
  if (c.name == "top" || c.name == "emergency") return "peak stage " + found + ", the top at " + limit;
  return found + ", allowed " + limit;
}

// The search's state: an index per unknown, every design routed kept by it.
class Search {
 public:
  Search(const std::vector<Unknown>& unknowns, const Evaluate& evaluate, SizingResult& result)
      : unknowns_(unknowns), evaluate_(evaluate), result_(result) {
    for (std::size_t i = 0; i < unknowns.size(); ++i)
      (unknowns[i].kind == UnknownKind::PondSize ? pond_ : outlets_).push_back(i);
    // The lowest outlet first; an elevation unknown stands at its range's top
    // while the outlets are narrowest.
    const auto height = [&](std::size_t i) {
      const Unknown& u = unknowns[i];
      return u.kind == UnknownKind::Elevation ? u.value(u.steps) : u.height;
    };
    std::stable_sort(outlets_.begin(), outlets_.end(), [&](std::size_t a, std::size_t b) { return height(a) < height(b); });
    result_.governing.assign(unknowns.size(), "");
  }

  const Evaluation& at(const std::vector<int>& index) {
    auto found = routed_.find(index);
    if (found != routed_.end()) return found->second;
    std::vector<double> values;
    for (std::size_t i = 0; i < index.size(); ++i) values.push_back(unknowns_[i].value(index[i]));
    Evaluation e = evaluate_(values);
    const CriterionResult* failed = first_failed(e, false);
    result_.trials.push_back({values, e.passed, failed ? criterion_label(*failed) : ""});
    return routed_.emplace(index, std::move(e)).first->second;
  }

  std::vector<double> values_of(const std::vector<int>& index) const {
    std::vector<double> values;
    for (std::size_t i = 0; i < index.size(); ++i) values.push_back(unknowns_[i].value(index[i]));
    return values;
  }

  // The index of an outlet opened `f` steps from its narrowest.
  int opened(std::size_t i, int f) const {
    return unknowns_[i].kind == UnknownKind::Elevation ? unknowns_[i].steps - f : f;
  }

  // The outlets opened, lowest first, as far as every release allows on the
  // pond of `index`; false when even the narrowest fail a release.
  bool open_outlets(std::vector<int>& index, std::vector<std::string>& governing) {
    for (std::size_t i : outlets_) index[i] = opened(i, 0);
    if (!releases_pass(at(index))) return false;
    for (std::size_t i : outlets_) {
      const int n = unknowns_[i].steps;
      index[i] = opened(i, n);
      if (releases_pass(at(index))) {
        governing[i] = "its range's end";
        continue;
      }
      int lo = 0, hi = n;  // lo passes, hi fails
      while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        index[i] = opened(i, mid);
        (releases_pass(at(index)) ? lo : hi) = mid;
      }
      index[i] = opened(i, hi);
      governing[i] = criterion_label(*first_failed(at(index), true));
      index[i] = opened(i, lo);
    }
    return true;
  }

  // Every criterion met on the pond of `index` with its outlets opened.
  bool feasible(std::vector<int>& index, std::vector<std::string>& governing) {
    return open_outlets(index, governing) && at(index).passed;
  }

  void run() {
    std::vector<int> index(unknowns_.size(), 0);
    for (std::size_t i : pond_) index[i] = unknowns_[i].steps;
    std::vector<std::string> governing(unknowns_.size());
    const bool opened_ok = open_outlets(index, governing);
    const std::string where = pond_.empty() ? "" : " and the pond at its largest";
    round(pond_.empty() ? "outlets opened, lowest first, as far as the releases allow"
                        : "outlets opened as far as the releases allow on the pond at its largest",
          index);
    if (!opened_ok) {
      const CriterionResult& c = *first_failed(at(index), true);
      std::string ends;
      for (std::size_t i : outlets_)
        ends += (ends.empty() ? "" : ", ") + unknowns_[i].label + " " + fixed(unknowns_[i].value(index[i]), 3) + " ft";
      fail(criterion_label(c) + ": " + shortfall(c) + (ends.empty() ? "" : " at the narrowest " + ends) + where);
      return;
    }
    if (!at(index).passed) {
      const CriterionResult& c = *first_failed(at(index), false);
      fail(criterion_label(c) + ": " + shortfall(c) +
           (outlets_.empty() ? "" : " with the outlets opened as far as the releases allow") + where);
      return;
    }
    result_.governing = governing;
    for (int n = 0; n < 100; ++n) {
      if (!shrink_pond(index)) break;
    }
    result_.found = true;
    result_.values = values_of(index);
    result_.evaluation = at(index);
    if (result_.stopped.empty())
      result_.stopped = pond_.empty() ? "no pond unknowns: every outlet opened as far as the releases allow"
                                      : "no pond unknown can shrink without failing a criterion";
  }

 private:
  struct Candidate {
    std::vector<int> index;
    std::vector<std::string> governing;
    std::size_t unknown = 0;
    double objective = 0;
  };

  // One round: the pond unknown whose shrinking lowers the objective most,
  // shrunk; false when none can shrink.
  bool shrink_pond(std::vector<int>& index) {
    std::optional<Candidate> best;
    for (std::size_t j : pond_) {
      if (index[j] == 0) {
        result_.governing[j] = "its range's end";
        continue;
      }
      Candidate c{index, result_.governing, j, 0};
      int lo = -1, hi = index[j];  // hi meets every criterion; lo fails (or is off the range)
      c.index[j] = 0;
      if (feasible(c.index, c.governing)) {
        hi = 0;
        c.governing[j] = "its range's end";
      } else {
        lo = 0;
        while (hi - lo > 1) {
          const int mid = lo + (hi - lo) / 2;
          c.index[j] = mid;
          (feasible(c.index, c.governing) ? hi : lo) = mid;
        }
        c.index[j] = lo;
        std::vector<std::string> unused(unknowns_.size());
        const bool opened_ok = open_outlets(c.index, unused);
        const CriterionResult* failed = first_failed(at(c.index), !opened_ok);
        c.governing[j] = failed ? criterion_label(*failed) : "";
      }
      c.index[j] = hi;
      feasible(c.index, c.governing);  // the outlets of the size kept
      c.objective = at(c.index).objective;
      if (hi == index[j]) {
        result_.governing[j] = c.governing[j];
        continue;
      }
      if (!best || c.objective < best->objective) best = std::move(c);
    }
    if (!best) return false;
    index = best->index;
    result_.governing = best->governing;
    round(unknowns_[best->unknown].label + " shrunk to " + fixed(unknowns_[best->unknown].value(index[best->unknown]), 3) +
              " ft (" + result_.governing[best->unknown] + "), the outlets opened again",
          index);
    return true;
  }

  void round(const std::string& what, const std::vector<int>& index) {
    const Evaluation& e = at(index);
    result_.rounds.push_back({static_cast<int>(result_.rounds.size()) + 1, what, values_of(index), e.passed, e.objective});
  }

  void fail(const std::string& failure) {
    result_.found = false;
    result_.failure = failure;
    result_.stopped = "no values in the ranges meet every criterion";
    result_.values = result_.rounds.back().values;
  }

  const std::vector<Unknown>& unknowns_;
  const Evaluate& evaluate_;
  SizingResult& result_;
  std::vector<std::size_t> outlets_, pond_;
  std::map<std::vector<int>, Evaluation> routed_;
};

}  // namespace

double Unknown::value(int index) const {
  return std::round((min + index * step) * 1e6) / 1e6;
}

std::string criterion_label(const CriterionResult& criterion) {
  if (criterion.name == "emergency") return "emergency case";
  if (criterion.name == "freeboard") return "freeboard";
  return criterion.storm + " " + criterion.name;
}

SizingResult size_site(const std::vector<Unknown>& unknowns, const Evaluate& evaluate) {
  SizingResult result;
  Search search(unknowns, evaluate, result);
  search.run();
  return result;
}

}  // namespace kovril::design
