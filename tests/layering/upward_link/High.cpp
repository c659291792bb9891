namespace high {
int answer() { return 42; }
}  // namespace high
