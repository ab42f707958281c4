/*
 * Holds the offline tool pages as raw string literals: one shared style sheet, plus one HTML
 * fragment per tool whose inline script does its work in the browser. toolPageBody picks a
 * fragment by slug from a fixed table, toolPageStyle returns the sheet, and ToolPages wraps both
 * into a full page. Two fragments call back to the server through relative URLs ("qr.svg",
 * "digest"), so they only work when served from a path ending in the tool's folder slash.
 */
#include "outside/ToolPageBodies.h"

#include <QHash>

namespace {

// Every page embeds this sheet, and the class names card, row, out, big, note and plain are the
// hooks the fragments rely on. Renaming one here unstyles each fragment that uses it.
const char* const Style = R"CSS(
*{box-sizing:border-box}
body{margin:0;font:14px "Noto Sans CJK SC","Microsoft YaHei",sans-serif;color:#333;background:#f4f7fb}
header{background:#0088ff;color:#fff;padding:14px 20px}
header h1{margin:0;font-size:20px;font-weight:normal}
main{padding:18px 20px}
.card{background:#fff;border:1px solid #dde5ef;border-radius:6px;padding:16px;margin-bottom:14px}
label{display:inline-block;min-width:92px;color:#606060}
input,select,textarea{font:inherit;padding:6px 8px;border:1px solid #c9d3df;border-radius:4px}
textarea{width:100%;min-height:70px}
button{font:inherit;background:#0088ff;color:#fff;border:0;border-radius:4px;padding:7px 16px;cursor:pointer}
button.plain{background:#e9eef5;color:#333}
.row{margin:8px 0}
.out{font-family:monospace;font-size:15px;background:#f7f9fc;border:1px dashed #c9d3df;padding:10px;word-break:break-all;min-height:20px}
.big{font-size:22px;color:#0088ff}
.note{color:#888;font-size:12px}
table{border-collapse:collapse}
td,th{border:1px solid #dde5ef;padding:5px 10px;text-align:left}
footer{color:#999;font-size:12px;padding:0 20px 16px}
)CSS";

// The browser does not draw the QR picture: make() points the img at the relative URL qr.svg with
// the text percent-encoded, and the size only scales the vector SVG. Empty text removes the src
// instead of making a request. [...text] counts code points, so an emoji counts as one character,
// not two.
const char* const QrCode = R"HTML(
<div class="card">
<div class="row"><label>内容：</label></div>
<textarea id="text">Vardelo 便民工具</textarea>
<div class="row"><label>尺寸：</label><select id="size"><option>160</option><option selected>220</option><option>300</option></select>
<button id="make">生成二维码</button></div>
</div>
<div class="card" style="text-align:center"><img id="qr" alt="二维码" style="background:#fff"><div class="note" id="info"></div></div>
<script>
function make(){
  const text=document.getElementById('text').value;
  const size=document.getElementById('size').value;
  const img=document.getElementById('qr');
  if(!text){document.getElementById('info').textContent='请输入要生成二维码的内容';img.removeAttribute('src');return;}
  img.width=size;img.height=size;
  img.src='qr.svg?text='+encodeURIComponent(text);
  document.getElementById('info').textContent='共 '+[...text].length+' 个字符；右键图片可另存。';
}
document.getElementById('make').onclick=make;
make();
</script>
)HTML";

// The 32-digit lower-case hex comes from the server's relative digest URL. The upper-case rows
// only apply toUpperCase, and the 16-digit forms are characters 8 to 23, the middle half. An empty
// textarea still makes the request and shows the digest of zero bytes.
const char* const Md5 = R"HTML(
<div class="card">
<div class="row"><label>原文：</label></div>
<textarea id="text"></textarea>
<div class="row"><button id="go">计算MD5</button> <span class="note">按 UTF-8 字节计算</span></div>
</div>
<div class="card"><table>
<tr><th>32位小写</th><td class="out" id="l32"></td></tr>
<tr><th>32位大写</th><td class="out" id="u32"></td></tr>
<tr><th>16位小写</th><td class="out" id="l16"></td></tr>
<tr><th>16位大写</th><td class="out" id="u16"></td></tr>
</table>
<p class="note">MD5 是单向散列，不能由散列值还原原文；所谓“解密”只是查表碰撞，本页只做散列计算。</p></div>
<script>
document.getElementById('go').onclick=async function(){
  const text=document.getElementById('text').value;
  const reply=await fetch('digest?text='+encodeURIComponent(text));
  const hex=(await reply.text()).trim();
  document.getElementById('l32').textContent=hex;
  document.getElementById('u32').textContent=hex.toUpperCase();
  document.getElementById('l16').textContent=hex.substring(8,24);
  document.getElementById('u16').textContent=hex.substring(8,24).toUpperCase();
};
</script>
)HTML";

// Every conversion is fixed at UTC+8 whatever the browser's zone: beijing() moves the instant
// forward eight hours and reads the UTC fields, and the reverse builds Date.UTC with the hour
// minus eight. Worked: "2024-01-01 08:00:00" becomes Date.UTC(2024,0,1,0,0,0), so the page shows
// 1704067200 秒 / 1704067200000 毫秒. The unit select multiplies the input by 1 or 1000. Only signed
// integers are accepted, and a missing time part or seconds count as 0.
const char* const Timestamp = R"HTML(
<div class="card">现在：<span class="big" id="now"></span> <span class="note">(秒)</span></div>
<div class="card">
<div class="row"><label>时间戳：</label><input id="ts" size="16"> <select id="unit"><option value="1">秒</option><option value="1000">毫秒</option></select>
<button id="toDate">转换为时间</button></div>
<div class="out" id="date"></div>
</div>
<div class="card">
<div class="row"><label>北京时间：</label><input id="dt" size="22" placeholder="2024-01-01 08:00:00"> <button id="toTs">转换为时间戳</button></div>
<div class="out" id="stamp"></div>
</div>
<script>
const pad=n=>String(n).padStart(2,'0');
function beijing(ms){const d=new Date(ms+8*3600e3);return d.getUTCFullYear()+'-'+pad(d.getUTCMonth()+1)+'-'+pad(d.getUTCDate())+' '+pad(d.getUTCHours())+':'+pad(d.getUTCMinutes())+':'+pad(d.getUTCSeconds());}
function tick(){document.getElementById('now').textContent=Math.floor(Date.now()/1000);}
tick();setInterval(tick,1000);
document.getElementById('ts').value=Math.floor(Date.now()/1000);
document.getElementById('dt').value=beijing(Date.now());
document.getElementById('toDate').onclick=function(){
  const v=document.getElementById('ts').value.trim();
  if(!/^-?\d+$/.test(v)){document.getElementById('date').textContent='请输入整数时间戳';return;}
  document.getElementById('date').textContent=beijing(Number(v)*Number(document.getElementById('unit').value))+' (北京时间)';
};
document.getElementById('toTs').onclick=function(){
  const m=document.getElementById('dt').value.trim().match(/^(\d{4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?)?$/);
  if(!m){document.getElementById('stamp').textContent='格式：年-月-日 时:分:秒';return;}
  const ms=Date.UTC(+m[1],+m[2]-1,+m[3],+(m[4]||0)-8,+(m[5]||0),+(m[6]||0));
  document.getElementById('stamp').textContent=Math.floor(ms/1000)+' 秒 / '+ms+' 毫秒';
};
</script>
)HTML";

// rmb() takes at most 13 integer digits and two decimals, keeps one leading zero, and pads the
// decimals to jiao and fen. A digit at place p gets units[p%4]. At p = 4, 8 or 12 it also gets
// big[p/4], but only when that four-digit group is non-zero, so 100000000 gets 亿 but no 万. A run
// of zeros becomes one 零 before the next non-zero digit. Traces: 1234.56 gives 壹仟贰佰叁拾肆元伍角陆分; 1005
// gives 壹仟零伍元整; 1.05 gives 壹元零伍分; 0 gives 零元整; 0.5 gives 伍角.
const char* const RmbUppercase = R"HTML(
<div class="card">
<div class="row"><label>金额(元)：</label><input id="num" size="24" value="1234.56"> <button id="go">转换</button></div>
<div class="out big" id="out"></div>
<p class="note">整数部分最多13位，小数最多两位(角、分)。</p>
</div>
<script>
function rmb(s){
  if(!/^\d{1,13}(\.\d{1,2})?$/.test(s))return null;
  const digits='零壹贰叁肆伍陆柒捌玖',units=['','拾','佰','仟'],big=['','万','亿','万'];
  let [int,dec='']=s.split('.');int=int.replace(/^0+(?=\d)/,'');dec=(dec+'00').substring(0,2);
  let res='',zero=false;
  for(let i=0;i<int.length;i++){
    const d=+int[i],p=int.length-1-i,q=p%4;
    if(d===0){zero=true;}else{if(zero&&res)res+='零';zero=false;res+=digits[d]+units[q];}
    if(q===0&&p>0&&+int.substring(Math.max(0,i-3),i+1)>0)res+=big[p/4];
  }
  const jiao=+dec[0],fen=+dec[1];
  if(res)res+='元';
  if(!jiao&&!fen)return (res||'零元')+'整';
  if(jiao)res+=digits[jiao]+'角';
  else if(res)res+='零';
  if(fen)res+=digits[fen]+'分';
  return res;
}
document.getElementById('go').onclick=function(){const r=rmb(document.getElementById('num').value.trim());document.getElementById('out').textContent=r===null?'请输入有效金额':r;};
document.getElementById('go').onclick();
</script>
)HTML";

// toISOString gives UTC calendar dates, so the defaults are today and today plus 100 days. The
// millisecond difference is divided by 86400000 and rounded. The sign is used only to add the
// end-before-start note, and weeks use the absolute value: the default shows 相差 100 天 (约 14 周零 2
// 天).
const char* const DateDifference = R"HTML(
<div class="card">
<div class="row"><label>开始日期：</label><input type="date" id="a"></div>
<div class="row"><label>结束日期：</label><input type="date" id="b"></div>
<div class="row"><button id="go">计算</button></div>
<div class="out big" id="out"></div>
</div>
<script>
const iso=d=>d.toISOString().substring(0,10);
const today=new Date();document.getElementById('a').value=iso(today);
document.getElementById('b').value=iso(new Date(today.getTime()+100*86400e3));
document.getElementById('go').onclick=function(){
  const a=document.getElementById('a').value,b=document.getElementById('b').value;
  if(!a||!b){document.getElementById('out').textContent='请选择两个日期';return;}
  const days=Math.round((Date.parse(b)-Date.parse(a))/86400e3);
  const abs=Math.abs(days);
  document.getElementById('out').textContent='相差 '+abs+' 天 (约 '+Math.floor(abs/7)+' 周零 '+abs%7+' 天)'+(days<0?'，结束日期早于开始日期':'');
};
document.getElementById('go').onclick();
</script>
)HTML";

// evaluate() is a recursive-descent parser over the space-stripped text, with one function per
// level from loosest to tightest: sum, product, unary sign, power, factorial, primary. power reads
// its exponent through unary, so ^ is right-associative and 2^-1 works, while -2^2 is -4. A
// function name must be followed by '(' and takes that group as its single argument. Degree mode
// converts only trig inputs and inverse-trig outputs. Leftover text raises an error naming it.
// run() rounds finite results to 15 significant digits, so the default shows = 1025.
const char* const Calculator = R"HTML(
<div class="card">
<input id="expr" style="width:100%;font-size:20px" value="sqrt(2)*sin(pi/4)+2^10">
<div class="out big" id="out" style="margin-top:8px"></div>
<div class="row"><label>角度单位：</label><select id="mode"><option value="rad">弧度</option><option value="deg">角度</option></select>
<button id="go">计算 =</button></div>
<div id="keys" style="display:grid;grid-template-columns:repeat(6,1fr);gap:6px;margin:10px 0"></div>
<p class="note">支持 + - * / ^ % ( )，函数 sin cos tan asin acos atan ln log sqrt abs exp，常数 pi e，阶乘 n!。</p>
</div>
<script>
function evaluate(src,deg){
  let i=0;const s=src.replace(/\s+/g,'');
  const fail=m=>{throw new Error(m);};
  const angle=x=>deg?x*Math.PI/180:x,back=x=>deg?x*180/Math.PI:x;
  const fns={sin:x=>Math.sin(angle(x)),cos:x=>Math.cos(angle(x)),tan:x=>Math.tan(angle(x)),asin:x=>back(Math.asin(x)),acos:x=>back(Math.acos(x)),atan:x=>back(Math.atan(x)),ln:Math.log,log:Math.log10,sqrt:Math.sqrt,abs:Math.abs,exp:Math.exp};
  function fact(n){if(n<0||n!==Math.floor(n)||n>170)fail('阶乘只用于0到170的整数');let r=1;for(let k=2;k<=n;k++)r*=k;return r;}
  function primary(){
    if(s[i]==='('){i++;const v=sum();if(s[i++]!==')')fail('缺少右括号');return v;}
    const num=s.substring(i).match(/^(\d+\.?\d*|\.\d+)(e[+-]?\d+)?/i);
    if(num){i+=num[0].length;return parseFloat(num[0]);}
    const id=s.substring(i).match(/^[a-z]+/i);
    if(id){i+=id[0].length;const n=id[0].toLowerCase();
      if(n==='pi')return Math.PI;if(n==='e')return Math.E;
      if(fns[n]){if(s[i]!=='(')fail(n+' 后面需要括号');return fns[n](primary());}
      fail('未知名称 '+id[0]);}
    fail('表达式不完整');
  }
  function postfix(){let v=primary();while(s[i]==='!'){i++;v=fact(v);}return v;}
  function unary(){if(s[i]==='-'){i++;return -unary();}if(s[i]==='+'){i++;return unary();}return power();}
  function power(){const b=postfix();if(s[i]==='^'){i++;return Math.pow(b,unary());}return b;}
  function product(){let v=unary();while('*/%'.includes(s[i])&&s[i]){const op=s[i++];const r=unary();v=op==='*'?v*r:op==='/'?v/r:v%r;}return v;}
  function sum(){let v=product();while(s[i]==='+'||s[i]==='-'){const op=s[i++];const r=product();v=op==='+'?v+r:v-r;}return v;}
  if(!s)fail('请输入算式');
  const v=sum();if(i<s.length)fail('无法识别 "'+s.substring(i)+'"');return v;
}
const expr=document.getElementById('expr');
function run(){try{const v=evaluate(expr.value,document.getElementById('mode').value==='deg');document.getElementById('out').textContent='= '+(Number.isFinite(v)?parseFloat(v.toPrecision(15)):v);}catch(e){document.getElementById('out').textContent=e.message;}}
document.getElementById('go').onclick=run;expr.onkeydown=e=>{if(e.key==='Enter')run();};
'7 8 9 / ( ) 4 5 6 * sin( cos( 1 2 3 - tan( sqrt( 0 . pi + ^ ! ln( log( e % C'.split(' ').forEach(k=>{const b=document.createElement('button');b.className='plain';b.textContent=k;b.onclick=()=>{if(k==='C')expr.value='';else expr.value+=k;expr.focus();};document.getElementById('keys').appendChild(b);});
run();
</script>
)HTML";

// Celsius is the hub. Editing a field converts it to Celsius with toC, and every other field is
// filled from Celsius with fromC, rounded to four decimals with trailing zeros dropped. Input that
// does not parse leaves the other fields alone. On load 25 ℃ fills 77, 298.15, 536.67 and 20.
const char* const Temperature = R"HTML(
<div class="card"><table>
<tr><th>摄氏度 (℃)</th><td><input id="c" value="25"></td></tr>
<tr><th>华氏度 (℉)</th><td><input id="f"></td></tr>
<tr><th>开尔文 (K)</th><td><input id="k"></td></tr>
<tr><th>兰氏度 (°R)</th><td><input id="r"></td></tr>
<tr><th>列氏度 (°Re)</th><td><input id="re"></td></tr>
</table><p class="note">在任一格输入数值，其余各格随之换算。</p></div>
<script>
const toC={c:v=>v,f:v=>(v-32)*5/9,k:v=>v-273.15,r:v=>(v-491.67)*5/9,re:v=>v*5/4};
const fromC={c:v=>v,f:v=>v*9/5+32,k:v=>v+273.15,r:v=>(v+273.15)*9/5,re:v=>v*4/5};
function update(src){const v=parseFloat(document.getElementById(src).value);if(Number.isNaN(v))return;const c=toC[src](v);
  for(const id in fromC)if(id!==src)document.getElementById(id).value=parseFloat(fromC[id](c).toFixed(4));}
for(const id in toC)document.getElementById(id).oninput=()=>update(id);
update('c');
</script>
)HTML";

// randomBelow rejects 32-bit draws at or above the largest multiple of n under 2^32, so the modulo
// gives each index equal odds. Length is clamped to 4..128 and count to 1..20, with 16 and 1 for
// unparsable input. The confusable filter shrinks lower, upper and digits to 24, 24 and 8
// characters. A password is redrawn until it has a character from every chosen set, but only when
// it has at least as many positions as there are sets.
const char* const PasswordGenerator = R"HTML(
<div class="card">
<div class="row"><label>长度：</label><input id="len" type="number" min="4" max="128" value="16"> <label>个数：</label><input id="count" type="number" min="1" max="20" value="5"></div>
<div class="row"><label>字符：</label>
<input type="checkbox" id="lower" checked>小写字母 <input type="checkbox" id="upper" checked>大写字母
<input type="checkbox" id="digits" checked>数字 <input type="checkbox" id="symbols">符号</div>
<div class="row"><input type="checkbox" id="plain" checked>排除易混字符 (0 O o 1 l I)</div>
<div class="row"><button id="go">生成密码</button></div>
<div class="out" id="out" style="white-space:pre"></div>
<p class="note">随机数来自浏览器的密码学安全随机源(crypto.getRandomValues)，密码只在本页生成，不会发送到任何地方。</p>
</div>
<script>
function randomBelow(n){const a=new Uint32Array(1);const limit=Math.floor(0x100000000/n)*n;do{crypto.getRandomValues(a);}while(a[0]>=limit);return a[0]%n;}
function generate(){
  const sets={lower:'abcdefghijklmnopqrstuvwxyz',upper:'ABCDEFGHIJKLMNOPQRSTUVWXYZ',digits:'0123456789',symbols:'!@#$%^&*()-_=+[]{};:,.?/'};
  const plain=document.getElementById('plain').checked;
  const chosen=Object.keys(sets).filter(k=>document.getElementById(k).checked).map(k=>plain?sets[k].replace(/[0Oo1lI]/g,''):sets[k]);
  if(!chosen.length){document.getElementById('out').textContent='请至少选择一类字符';return;}
  const len=Math.min(128,Math.max(4,parseInt(document.getElementById('len').value)||16));
  const count=Math.min(20,Math.max(1,parseInt(document.getElementById('count').value)||1));
  const all=chosen.join('');const lines=[];
  for(let n=0;n<count;n++){
    let pw;do{pw='';for(let k=0;k<len;k++)pw+=all[randomBelow(all.length)];}while(len>=chosen.length&&!chosen.every(set=>[...pw].some(ch=>set.includes(ch))));
    lines.push(pw);}
  document.getElementById('out').textContent=lines.join('\n');
}
document.getElementById('go').onclick=generate;generate();
</script>
)HTML";

// judge() scores 3 points per character, up to 20 characters, plus 10 per character class. It
// subtracts for triple repeats, runs and all-digit input, caps common-password prefixes at 10, and
// clamps the result to 0..100. "Passw0rd!" scores 27+40 = 67, which is 中. "123456" scores 28,
// drops to 8 for the run, stays 8 under the cap, loses 10 for being all digits, and is clamped to
// 0. Tips are inserted as text, not HTML.
const char* const PasswordStrength = R"HTML(
<div class="card">
<div class="row"><label>密码：</label><input id="pw" type="text" size="32" autocomplete="off"></div>
<div style="height:12px;background:#e9eef5;border-radius:6px;overflow:hidden"><div id="bar" style="height:12px;width:0"></div></div>
<div class="out big" id="verdict" style="margin-top:8px">请输入密码</div>
<ul id="tips" class="note"></ul>
<p class="note">检测只在本页进行，密码不会发送到任何地方。</p>
</div>
<script>
function judge(pw){
  const tips=[];let score=0;
  const classes=[/[a-z]/,/[A-Z]/,/\d/,/[^A-Za-z0-9]/].filter(r=>r.test(pw)).length;
  score+=Math.min(pw.length,20)*3+classes*10;
  if(pw.length<8)tips.push('长度至少8位，12位以上更好');
  if(classes<3)tips.push('混合使用大小写字母、数字和符号');
  if(/(.)\1\1/.test(pw)){score-=15;tips.push('避免连续重复的字符');}
  if(/(0123|1234|2345|3456|4567|5678|6789|abcd|bcde|qwer|asdf)/i.test(pw)){score-=20;tips.push('避免连续的数字或键盘序列');}
  if(/^(password|123456|12345678|qwerty|111111|iloveyou|admin|woaini)/i.test(pw)){score=Math.min(score,10);tips.push('这是最常见的密码之一');}
  if(/^\d+$/.test(pw)){score-=10;tips.push('不要只用数字(生日、手机号很容易被猜到)');}
  score=Math.max(0,Math.min(100,score));
  return {score,tips};
}
document.getElementById('pw').oninput=function(){
  const pw=this.value,bar=document.getElementById('bar');
  if(!pw){bar.style.width=0;document.getElementById('verdict').textContent='请输入密码';document.getElementById('tips').innerHTML='';return;}
  const {score,tips}=judge(pw);
  const [text,colour]=score<40?['弱','#d9534f']:score<70?['中','#f0ad4e']:score<85?['强','#5cb85c']:['非常强','#2e8b57'];
  bar.style.width=score+'%';bar.style.background=colour;
  document.getElementById('verdict').textContent='强度：'+text+' ('+score+'分)';
  const list=document.getElementById('tips');list.innerHTML='';
  tips.forEach(t=>{const li=document.createElement('li');li.textContent=t;list.appendChild(li);});
};
</script>
)HTML";

// Taxable income is salary minus insurance, special deduction and 5000, floored at 0, and negative
// or unparsable inputs count as 0. find takes the first row whose bound is at least that income.
// With the defaults, 8000 hits the 12000 row, so tax is 800−210 = 590 and after-tax pay is 12410.
const char* const IncomeTax = R"HTML(
<div class="card">
<div class="row"><label>税前月薪：</label><input id="salary" value="15000"> 元</div>
<div class="row"><label>五险一金：</label><input id="insurance" value="2000"> 元 (个人缴纳部分)</div>
<div class="row"><label>专项附加扣除：</label><input id="special" value="0"> 元/月</div>
<div class="row"><label>起征点：</label>5000 元/月 <button id="go">计算</button></div>
<table id="out"></table>
<p class="note">按综合所得月度预扣率表估算(3%至45%七级超额累进，速算扣除数)。</p>
</div>
<script>
const brackets=[[3000,0.03,0],[12000,0.10,210],[25000,0.20,1410],[35000,0.25,2660],[55000,0.30,4410],[80000,0.35,7160],[Infinity,0.45,15160]];
const money=v=>v.toFixed(2);
function calc(){
  const read=id=>Math.max(0,parseFloat(document.getElementById(id).value)||0);
  const salary=read('salary'),ins=read('insurance'),special=read('special');
  const taxable=Math.max(0,salary-ins-special-5000);
  const [,rate,quick]=brackets.find(b=>taxable<=b[0]);
  const tax=Math.max(0,taxable*rate-quick);
  document.getElementById('out').innerHTML='<tr><th>应纳税所得额</th><td>'+money(taxable)+' 元</td></tr><tr><th>适用税率</th><td>'+Math.round(rate*100)+'%</td></tr><tr><th>速算扣除数</th><td>'+quick+'</td></tr><tr><th>应缴个税</th><td class="big">'+money(tax)+' 元</td></tr><tr><th>税后收入</th><td class="big">'+money(salary-ins-tax)+' 元</td></tr>';
}
document.getElementById('go').onclick=calc;calc();
</script>
)HTML";

} // namespace

// ToolPages::frame puts this into every tool page, working or not.
QByteArray toolPageStyle()
{
    return QByteArray(Style);
}

// The slug must match a key exactly, case included, so "MD5" or "md5/" finds nothing.
QByteArray toolPageBody(const QString& slug)
{
    // A function-local static, built once and initialised thread-safely. ToolPages::works is true
    // for exactly the slugs listed here.
    static const QHash<QString, const char*> bodies = {
        {QStringLiteral("qrcode"), QrCode},
        {QStringLiteral("md5"), Md5},
        {QStringLiteral("timestamp"), Timestamp},
        {QStringLiteral("rmb-uppercase"), RmbUppercase},
        {QStringLiteral("date-difference"), DateDifference},
        {QStringLiteral("calculator"), Calculator},
        {QStringLiteral("temperature"), Temperature},
        {QStringLiteral("password-generator"), PasswordGenerator},
        {QStringLiteral("password-strength"), PasswordStrength},
        {QStringLiteral("income-tax"), IncomeTax},
    };
    // An unknown slug gives nullptr and so an empty array, which callers read as no offline page.
    const char* body = bodies.value(slug, nullptr);
    return body ? QByteArray(body) : QByteArray();
}
