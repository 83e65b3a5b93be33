// A localStorage for the platform tests under Node, which has none: a map of strings with the
// page's methods, whose `quota` (characters in all, unlimited when 0) makes setItem throw as a
// full storage does.
if (typeof globalThis.localStorage === 'undefined') {
  const items = new Map();
  globalThis.localStorage = {
    quota: 0,
    get length() { return items.size; },
    key(i) { const keys = Array.from(items.keys()); return i < keys.length ? keys[i] : null; },
    getItem(k) { return items.has(String(k)) ? items.get(String(k)) : null; },
    setItem(k, v) {
      k = String(k); v = String(v);
      let used = k.length + v.length;
      items.forEach((iv, ik) => { if (ik !== k) used += ik.length + iv.length; });
      if (this.quota && used > this.quota) throw new Error('QuotaExceededError: storage is full');
      items.set(k, v);
    },
    removeItem(k) { items.delete(String(k)); },
    clear() { items.clear(); },
  };
}
