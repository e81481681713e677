# Independent rendering of the IPF colour arithmetic (float32 storage through struct, double
# evaluation in Python floats); prints the golden tables of IpfColorTest.cpp.
import math, struct, random
def f(x):
    if math.isnan(x): return x
    return struct.unpack('f', struct.pack('f', x))[0]
R2D=f(57.29578); D2R=f(0.017453292); W=f(0.85); O=f(0.15); SPAN=f(35.26); A=f(0.8660254)
S=f(0.70710677)
def deg(t): return f(f(t)*R2D)
def byte(v):
    if math.isnan(v) or v<=0: return 0
    if v>=255: return 255
    return int(v)
def div(a,b):
    try: return a/b
    except ZeroDivisionError:
        if a==0 or math.isnan(a): return float('nan')
        return math.copysign(float('inf'), a)*math.copysign(1,b)
def acos(x):
    try: return math.acos(x)
    except ValueError: return float('nan')
def last(Rc,Gc,Bc,roundf):
    m=Rc
    if Rc<Gc: m=Gc
    if m<Bc: m=Bc
    out=[]
    for X in (Rc,Gc,Bc):
        sh=f(div(X,m)); v=f(W*sh+O); p=255.0*v
        if roundf: p=f(p)
        out.append(byte(p))
    return out
def e2m(p1,P,p2):
    c1=f(math.cos(p1)); s1=f(math.sin(p1)); C=f(math.cos(P)); Sn=f(math.sin(P)); c2=f(math.cos(p2)); s2=f(math.sin(p2))
    return [f(c1*c2-s1*s2*C), f(s1*c2+c1*s2*C), f(s2*Sn), f(-c1*s2-s1*c2*C), f(-s1*s2+c1*c2*C), f(c2*Sn), f(s1*Sn), f(-c1*Sn), C]
def mv(g,v): return [f(g[3*i]*v[0]+g[3*i+1]*v[1]+g[3*i+2]*v[2]) for i in range(3)]
def cubic(p1,P,p2,ref,degf=0):
    if degf: p1=f(p1*D2R); P=f(P*D2R); p2=f(p2*D2R)
    v=mv(e2m(p1,P,p2),ref); a,b,c=sorted(abs(x) for x in v)
    t1=f(S*c-S*b); Rc=f((90-deg(acos(t1)))/45)
    r=f(div(a,b)); ln=f(math.sqrt(f(r*r+2))); uy=f(div(1.0,ln)); uz=uy
    t2=f(S*uy+S*uz); Gc=f((1-Rc)*(SPAN-deg(acos(t2)))/SPAN); Bc=f(1-Rc-Gc)
    return last(Rc,Gc,Bc,False), [byte(100*a),byte(100*b),byte(100*c)]
HEX=[(0,0,0,1),(0,0,0.5,A),(0,0,A,0.5),(0,0,1,0),(0,0,A,-0.5),(0,0,0.5,-A),(1,0,0,0),(A,0.5,0,0),(0.5,A,0,0),(0,1,0,0),(-0.5,A,0,0),(-A,0.5,0,0)]
def norm(v):
    l=math.sqrt(f(v[0]*v[0]+v[1]*v[1]+v[2]*v[2])); l=f(l)
    out=[]
    for x in v:
        y=f(div(x,l))
        if y>1: y=1.0
        out.append(y)
    return out
def clamp(x): return -1.0 if x<-1 else (1.0 if x>1 else x)
def hexa(p1,P,p2,ref):
    h=f(P/2); dd=f((p1-p2)/2); e=f((p1+p2)/2)
    q=(f(math.cos(dd)*math.sin(h)), f(math.sin(dd)*math.sin(h)), f(math.sin(e)*math.cos(h)), f(math.cos(e)*math.cos(h)))
    Rc=Gc=Bc=0.0
    for hx,hy,hz,hw in HEX:
        qx,qy,qz,qw=q
        px=f(qw*hx+qx*hw+qy*hz-qz*hy); py=f(qw*hy+qy*hw+qz*hx-qx*hz); pz=f(qw*hz+qz*hw+qx*hy-qy*hx); pw=f(qw*hw-qx*hx-qy*hy-qz*hz)
        x,y,z,w=px,py,pz,pw
        g=[f(1-2*y*y-2*z*z), f(2*x*y+2*z*w), f(2*x*z-2*y*w), f(2*x*y-2*z*w), f(1-2*x*x-2*z*z), f(2*y*z+2*x*w), f(2*x*z+2*y*w), f(2*y*z-2*x*w), f(1-2*x*x-2*y*y)]
        v=norm(mv(g,ref))
        if v[2]<0: v=[-v[0],-v[1],-v[2]]
        wv=norm([v[0],v[1],0.0])
        al=f(math.atan2(wv[1],wv[0])) if not any(math.isnan(t) for t in wv) else float('nan')
        if not (al>=0 and al<0.5235987715423107): continue
        Rc=f((90-deg(acos(clamp(v[2]))))/90); Gc=f((1-Rc)*(30-deg(acos(clamp(wv[0]))))/30); Bc=f(1-Rc-Gc)
    return last(Rc,Gc,Bc,True)
random.seed(7)
print(cubic(0,0,0,[0,0,1]), cubic(0,f(math.pi/4),0,[0,0,1]), cubic(0,f(math.atan(math.sqrt(2))),f(math.pi/4),[0,0,1]))
print(hexa(0,0,0,[0,0,1]), hexa(0,f(math.pi/2),0,[0,0,1]))
print("CUBIC")
for i in range(16):
    a=[f(random.uniform(0,2*math.pi)), f(random.uniform(0,math.pi)), f(random.uniform(0,2*math.pi))]
    ref=[[0,0,1],[1,0,0],[0,1,0]][i%3]
    (c,dr)=cubic(a[0],a[1],a[2],ref)
    print("    {%.9gf, %.9gf, %.9gf, %d, %d, %d, {%d, %d, %d}, {%d, %d, %d}}," % (a[0],a[1],a[2],ref[0],ref[1],ref[2],*c,*dr))
print("HEX")
for i in range(16):
    a=[f(random.uniform(0,2*math.pi)), f(random.uniform(0,math.pi)), f(random.uniform(0,2*math.pi))]
    ref=[[0,0,1],[1,0,0],[0,1,0]][i%3]
    c=hexa(a[0],a[1],a[2],ref)
    print("    {%.9gf, %.9gf, %.9gf, %d, %d, %d, {%d, %d, %d}}," % (a[0],a[1],a[2],ref[0],ref[1],ref[2],*c))
