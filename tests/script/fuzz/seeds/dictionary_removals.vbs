Class Watch
  Public d
  Sub Class_Terminate
    If d.Exists(3) Then d.Remove 3
  End Sub
End Class
Function Main()
  Set d = CreateObject("Scripting.Dictionary")
  For i = 1 To 40
    d.Add i, ChrW(-i)
    d("k" & i) = i
  Next
  Set w = New Watch
  Set w.d = d
  d.Add "w", w
  Set w = Nothing
  For i = 1 To 40 Step 3
    d.Remove i
    d.Remove "k" & i
  Next
  d.Remove "w"
  d.Key(2) = Empty
  d.Add 1, "x"
  For Each k In d
    r = r & k & AscW(d(k))
  Next
  b = d.Items
  c = b
  c(0) = 7
  ReDim Preserve c(3)
  Main = r & Join(d.Keys, ",") & d.Count & c(0) & b(0)
End Function
