program max;
var
  a, b: longint;
  f, g: text;
begin
  assign(f, 'max.in');
  reset(f);
  read(f, a, b);
  close(f);
  while true do { far too slow };
  assign(g, 'max.out');
  rewrite(g);
  if a > b then writeln(g, a) else writeln(g, b);
  close(g);
end.
