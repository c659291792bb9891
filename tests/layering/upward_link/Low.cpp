namespace high {
int answer();
}  // namespace high

namespace low {
int askUpward() { return high::answer(); }
}  // namespace low
