// The pixels of a PNG as Chromium's screenshots write them: 8 bits a
// channel, RGB or RGBA, not interlaced.
import { inflateSync } from 'node:zlib';

export function decodePng(bytes) {
  let at = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const packed = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('ascii', at + 4, at + 8);
    const data = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0 || (data[9] !== 2 && data[9] !== 6)) throw new Error('an unread PNG form');
      channels = data[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      packed.push(data);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(packed));
  const stride = width * channels;
  const rgb = new Uint8Array(width * height * 3);
  // Each row unfiltered in place, against the one above it.
  let previous = new Uint8Array(stride);
  let row = new Uint8Array(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    if (filter === 0) {
      row.set(line);
    } else if (filter === 1) {
      for (let i = 0; i < stride; ++i) row[i] = line[i] + (i >= channels ? row[i - channels] : 0);
    } else if (filter === 2) {
      for (let i = 0; i < stride; ++i) row[i] = line[i] + previous[i];
    } else if (filter === 3) {
      for (let i = 0; i < stride; ++i) row[i] = line[i] + (((i >= channels ? row[i - channels] : 0) + previous[i]) >> 1);
    } else if (filter === 4) {
      for (let i = 0; i < stride; ++i) {
        const left = i >= channels ? row[i - channels] : 0;
        const up = previous[i];
        const upLeft = i >= channels ? previous[i - channels] : 0;
        const p = left + up - upLeft;
        const a = Math.abs(p - left);
        const b = Math.abs(p - up);
        const c = Math.abs(p - upLeft);
        row[i] = line[i] + (a <= b && a <= c ? left : b <= c ? up : upLeft);
      }
    } else {
      throw new Error(`an unread PNG filter ${filter}`);
    }
    if (channels === 3) {
      rgb.set(row, y * stride);
    } else {
      for (let x = 0, to = y * width * 3; x < stride; x += 4, to += 3) {
        rgb[to] = row[x];
        rgb[to + 1] = row[x + 1];
        rgb[to + 2] = row[x + 2];
      }
    }
    [previous, row] = [row, previous];
  }
  return { width, height, rgb };
}
